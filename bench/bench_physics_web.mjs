// The browser's physics bench: our physics built for WebAssembly (bench_physics.js) beside
// Rapier (its plain and SIMD builds) and Jolt on bench_physics's workloads, each under node, one
// process a workload and engine, pinned to one core. Run by bench_physics_web.sh:
//   node bench_physics_web.mjs OURS_JS [--sittings S] [--runs R] [--cpu C] [--only W] [--n N]
//                              [--before OTHER_JS]
// --before adds another build of ours (the code before a change) to every sitting, timed beside
// the rest: its line gives before_ms and the ratio of ours to it.
// A sitting runs each workload once on every engine in turn (ours, rapier, rapier-simd, jolt),
// so the engines of a line are timed side by side; each process warms up first and gives the
// median of R runs. stdout: one line per workload and size, in bench_physics's format, with the
// median over the sittings (and the range of the sittings), a ratio per rival and ours against
// the fastest; beside it what each engine ended on (all asleep at step, heights, W3's standing
// top layer, W2's trigger events), marked "WRONG" where it is not what the workload must give.
// Exit 1 when ours is wrong.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const ours = path.resolve(args[0] ?? '');
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i > 0 && i + 1 < args.length ? args[i + 1] : dflt;
};
const sittings = Number(opt('--sittings', 3)), runs = Number(opt('--runs', 3)), cpu = opt('--cpu', '3');
const only = opt('--only', ''), onlyN = Number(opt('--n', 0));
const before = opt('--before', '') && path.resolve(opt('--before', ''));
const rivals = ['rapier', 'rapier-simd', 'jolt'];
// Every engine's WebAssembly compiled by the optimising tier from the start (--no-liftoff): on
// one core the tier-up otherwise runs beside the timed steps and some engines reach their
// optimised code only late (Rapier's W3 is twice as slow for it).
const node = [process.execPath, '--no-experimental-fetch', '--no-liftoff'];

const workloads = [
  ['W1', [100, 1000, 5000, 20000, 50000]],
  ['W1-awake', [1000, 5000]],
  ['W2', [100, 1000]],
  ['W3', [270]],
].filter(([w]) => !only || only === w).map(([w, ns]) => [w, ns.filter((n) => !onlyN || n === onlyN)]);
const expectedW2 = { 100: '249/1743/249', 1000: '260/1820/260' };

function run(cmd, cwd) {
  const r = spawnSync('taskset', ['-c', cpu, ...cmd], { cwd, encoding: 'utf8', maxBuffer: 1 << 24 });
  if (r.status !== 0 && r.status !== 1) throw new Error(`${cmd.join(' ')}: exit ${r.status}\n${r.stderr}`);
  return r;
}

// Ours: every size of a workload in one process (interleaved, as natively).
function oursRun(w, js = ours) {
  const r = run([...node, path.basename(js), '--only', w, '--runs', String(runs), '--warmup'], path.dirname(js));
  const out = {};
  for (const l of r.stdout.split('\n')) {
    const m = l.match(/^(\S+) N=(\d+) ours_ms=([\d.]+)/);
    if (m) out[m[2]] = { ms: Number(m[3]) };
  }
  for (const l of r.stderr.split('\n')) {
    const m = l.match(/^ {2}(\S+) N=(\d+) events ours=(\S+) all-asleep-step ours=(-?\d+) y ours=\[([-\d.]+), ([-\d.]+)\] poses=(\w+) standing=(\d+)/);
    if (m && out[m[2]])
      Object.assign(out[m[2]], { events: m[3], allAsleepAt: Number(m[4]), minY: Number(m[5]), maxY: Number(m[6]),
                                 poses: m[7], standing: Number(m[8]) });
    if (l.startsWith('FAIL')) console.log(`ours: ${l}`);
  }
  if (r.status !== 0) failedOurs = true;
  return out;
}

function rivalRun(engine, w, n) {
  const r = run([...node, 'physics_rivals.mjs', engine, w, String(n), String(runs)], here);
  const last = r.stdout.trim().split('\n').pop();
  try {
    return JSON.parse(last);
  } catch {
    return { failed: last || r.stderr.trim().slice(0, 120) };
  }
}

let failedOurs = false;
const times = {};  // "W N" -> engine -> [ms per sitting]
const ends = {};   // "W N" -> engine -> the last sitting's result
for (let s = 1; s <= sittings; ++s) {
  for (const [w, ns] of workloads) {
    if (!ns.length) continue;
    const o = oursRun(w);
    const line = {};
    for (const n of ns) line[n] = { ours: o[n] ?? { failed: 'no line' } };
    if (before) {
      const b = oursRun(w, before);
      for (const n of ns) line[n].before = b[n] ?? { failed: 'no line' };
    }
    for (const engine of rivals) for (const n of ns) line[n][engine] = rivalRun(engine, w, n);
    for (const n of ns) {
      const key = `${w} N=${n}`;
      times[key] ??= {};
      ends[key] = line[n];
      const parts = [];
      for (const [engine, r] of Object.entries(line[n])) {
        (times[key][engine] ??= []).push(r.failed ? NaN : r.ms);
        parts.push(`${engine}=${r.failed ? 'failed' : r.ms.toFixed(4)}`);
      }
      console.error(`sitting ${s}: ${key} ${parts.join(' ')}`);
    }
  }
}

const median = (v) => {
  const x = v.filter((t) => !Number.isNaN(t)).sort((a, b) => a - b);
  return x.length ? x[Math.floor(x.length / 2)] : NaN;
};
const range = (v) => {
  const x = v.filter((t) => !Number.isNaN(t));
  return x.length ? `${Math.min(...x).toFixed(4)}-${Math.max(...x).toFixed(4)}` : 'failed';
};
const fmt = (t) => (Number.isNaN(t) ? 'failed' : t.toFixed(4));
const y = (r) => (r.failed ? 'failed' : `[${r.minY.toFixed(4)}, ${r.maxY.toFixed(4)}]`);

for (const [w, ns] of workloads) {
  for (const n of ns) {
    const key = `${w} N=${n}`;
    const t = times[key];
    const ot = median(t.ours);
    let text = `${key} ours_ms=${fmt(ot)}`;
    let best = Infinity;
    for (const engine of rivals) {
      const rt = median(t[engine]);
      if (!Number.isNaN(rt)) best = Math.min(best, rt);
      text += ` ${engine}_ms=${fmt(rt)} ratio_${engine}=${Number.isNaN(rt) ? 'failed' : (ot / rt).toFixed(3)}`;
    }
    text += ` ratio_fastest=${Number.isFinite(best) ? (ot / best).toFixed(3) : 'failed'}`;
    if (before) text += ` before_ms=${fmt(median(t.before))} ratio_before=${(ot / median(t.before)).toFixed(3)}`;
    console.log(text);
    console.log(`  ${key} sittings: ${['ours', ...(before ? ['before'] : []), ...rivals].map((e) => `${e}=${range(t[e])}`).join(' ')}`);
    // What each engine ended on.
    const e = ends[key];
    const check = (name, r) => {
      if (r.failed) return `${name}=failed (${r.failed})`;
      let bad = false;
      let what = '';
      if (w === 'W2') {
        bad = r.events !== expectedW2[n];
        what = `events=${r.events}`;
      } else {
        what = `all-asleep-step=${r.allAsleepAt} y=${y(r)}`;
        if (w === 'W1') bad = r.allAsleepAt < 0 || r.minY < 0.95 || r.maxY > 1.05;
        if (w === 'W1-awake') bad = r.minY < 0.95 || r.maxY > 1.05;
        if (w === 'W3') {
          what += ` standing=${r.standing}/90`;
          bad = r.allAsleepAt < 0 || r.minY < 0.4;
        }
      }
      if (bad && name === 'ours') failedOurs = true;
      return `${name}: ${what}${bad ? ' WRONG' : ''}`;
    };
    console.log(`  ${key} ends: ${['ours', ...rivals].map((x) => check(x, e[x])).join('; ')}${e.ours.poses ? ` (ours poses=${e.ours.poses})` : ''}`);
  }
}
process.exit(failedOurs ? 1 : 0);
