// The web's physics engines on bench_physics's box workloads, one engine and one workload a run:
//   node --no-experimental-fetch physics_rivals.mjs ENGINE WORKLOAD N [RUNS]
//   ENGINE: rapier (@dimforge/rapier3d-compat), rapier-simd (@dimforge/rapier3d-simd-compat),
//           jolt (jolt-physics, single-threaded WebAssembly build)
//   WORKLOAD: W1, W1-awake, W2, W3 (the set-ups of bench_physics.cpp)
// Prints one JSON line: the median ms per step over RUNS runs (after a run of at most 1,000 bodies
// to warm up), and
// what the last run ended on (the steps at which every body slept, the heights the bodies came to
// rest at, how many stand above y 2, W2's trigger events), so a rival set up wrong is seen.
// Each step is timed with its pre-action; the checks between steps are outside the timing.
// A run that the engine cannot make (Jolt's fixed temporary memory at 20,000 boxes) gives
// {"failed": "..."}.
import { createRequire } from 'node:module';
import { performance } from 'node:perf_hooks';

const require = createRequire(import.meta.url);
const kDt = 0.02, kGravity = -500, kFriction = 0.5;
const kVelocityIterations = 8, kPositionIterations = 3;

// --- the workloads' set-ups (as bench_physics.cpp) ----------------------------------------------
function w1Position(i, n) {
  const side = Math.ceil(Math.sqrt(n));
  const ix = i % side, iz = Math.floor(i / side);
  const half = (side - 1) / 2;
  return [(ix - half) * 3, 2 + 0.5 * (i % 3), (iz - half) * 3];
}
const w3Position = (g, a, b, c) => [-90 + 20 * g + (a - 1), 10.5 + b, c - 1];
const w2Mover = (k, s) => [-10.25 + 350 * k + 1.5 * s, 5, 0];

// Begin / stay / end of trigger overlaps from the pairs that touch in each step.
class TouchTracker {
  constructor() { this.step = 0; this.last = new Map(); this.prev = []; this.now = []; this.counts = [0, 0, 0]; }
  beginStep() { ++this.step; this.now = []; }
  touching(key) {
    const seen = this.last.get(key);
    if (seen === this.step - 1) ++this.counts[1];
    else ++this.counts[0];
    this.last.set(key, this.step);
    this.now.push(key);
  }
  endStep() {
    for (const k of this.prev)
      if (this.last.get(k) !== this.step && this.last.has(k)) { ++this.counts[2]; this.last.delete(k); }
    this.prev = this.now;
  }
}

// --- Rapier ---------------------------------------------------------------------------------------
async function rapier(pkg) {
  const R = require(pkg);
  await R.init();
  const make = () => {
    const world = new R.World({ x: 0, y: kGravity, z: 0 });
    world.timestep = kDt;
    world.numSolverIterations = kVelocityIterations;  // its solver has no separate position passes
    return world;
  };
  const ground = (world) =>
    world.createCollider(R.ColliderDesc.cuboid(500, 1, 500).setTranslation(0, -1, 0).setFriction(kFriction).setRestitution(0));
  const cube = (world, pos, half, kind, sleep = true) => {
    const desc = (kind === 'kinematic' ? R.RigidBodyDesc.kinematicPositionBased() : R.RigidBodyDesc.dynamic())
      .setTranslation(...pos).setAngularDamping(0).setCanSleep(sleep);
    const body = world.createRigidBody(desc);
    world.createCollider(R.ColliderDesc.cuboid(half, half, half).setMass(1).setFriction(kFriction).setRestitution(0), body);
    return body;
  };
  const sleeping = (bodies) => bodies.every((b) => b.isSleeping());
  return {
    W1(n, sleep) {
      const world = make();
      ground(world);
      const bodies = [];
      for (let i = 0; i < n; ++i) bodies.push(cube(world, w1Position(i, n), 1, 'dynamic', sleep));
      return { steps: 600, world, bodies, step: () => world.step(), sleeping: () => sleeping(bodies),
               pose: (b) => b.translation(), free: () => world.free() };
    },
    W2(n) {
      const world = make();
      const triggers = new Map();
      for (let i = 0; i < n; ++i) {
        const c = world.createCollider(R.ColliderDesc.cuboid(5, 5, 5).setTranslation(70 * i, 5, 0).setSensor(true)
          .setActiveCollisionTypes(R.ActiveCollisionTypes.ALL));
        triggers.set(c.handle, i);
      }
      const movers = [];
      for (let k = 0; k < 20; ++k) {
        const body = world.createRigidBody(R.RigidBodyDesc.kinematicPositionBased().setTranslation(...w2Mover(k, 0)));
        const c = world.createCollider(R.ColliderDesc.cuboid(1, 1, 1).setActiveCollisionTypes(R.ActiveCollisionTypes.ALL), body);
        movers.push({ body, c });
      }
      return {
        steps: 600, world, bodies: [],
        pre: (s) => { for (let k = 0; k < 20; ++k) { const [x, y, z] = w2Mover(k, s); movers[k].body.setTranslation({ x, y, z }, true); } },
        step: () => world.step(),
        overlaps: (track) => {
          for (let k = 0; k < 20; ++k)
            world.intersectionPairsWith(movers[k].c, (other) => track.touching(k * 1e6 + triggers.get(other.handle)));
        },
        free: () => world.free(),
      };
    },
    W3() {
      const world = make();
      ground(world);
      const bodies = [];
      for (let g = 0; g < 10; ++g)
        for (let a = 0; a < 3; ++a)
          for (let b = 0; b < 3; ++b)
            for (let c = 0; c < 3; ++c) bodies.push(cube(world, w3Position(g, a, b, c), 0.5, 'kinematic'));
      return {
        steps: 300, world, bodies,
        pre: (s) => {
          if (s !== 10) return;
          // Its damping is v / (1 + c dt), as ours: x 0.75 a step, terminal speed 30 u/s.
          for (const b of bodies) {
            b.setBodyType(R.RigidBodyType.Dynamic, true);
            b.setLinearDamping(50 / 3);
            b.setLinvel({ x: 0, y: 0, z: 0 }, true);
          }
        },
        step: () => world.step(), sleeping: () => sleeping(bodies), pose: (b) => b.translation(),
        free: () => world.free(),
      };
    },
  };
}

// --- Jolt -----------------------------------------------------------------------------------------
async function jolt() {
  const init = (await import(process.env.JOLT_DEBUG ? 'jolt-physics/debug-wasm-compat' : 'jolt-physics/wasm')).default;
  const J = await init();
  const kStatic = 0, kMoving = 1;
  const make = (bodies) => {
    const settings = new J.JoltSettings();
    settings.mMaxBodies = Math.max(1024, bodies + 16);
    // Its temporary memory is fixed (10 MB in this build): the contact constraints are asked for
    // at twice the bodies (W1: one contact a box), no more.
    settings.mMaxBodyPairs = Math.max(65536, 4 * bodies);
    settings.mMaxContactConstraints = Math.max(10240, 2 * bodies);
    const pairs = new J.ObjectLayerPairFilterTable(2);
    pairs.EnableCollision(kStatic, kMoving);
    pairs.EnableCollision(kMoving, kMoving);
    const layers = new J.BroadPhaseLayerInterfaceTable(2, 2);
    layers.MapObjectToBroadPhaseLayer(kStatic, new J.BroadPhaseLayer(0));
    layers.MapObjectToBroadPhaseLayer(kMoving, new J.BroadPhaseLayer(1));
    settings.mObjectLayerPairFilter = pairs;
    settings.mBroadPhaseLayerInterface = layers;
    settings.mObjectVsBroadPhaseLayerFilter = new J.ObjectVsBroadPhaseLayerFilterTable(layers, 2, pairs, 2);
    const iface = new J.JoltInterface(settings);
    J.destroy(settings);
    const system = iface.GetPhysicsSystem();
    system.SetGravity(new J.Vec3(0, kGravity, 0));
    const ps = system.GetPhysicsSettings();
    ps.mNumVelocitySteps = kVelocityIterations;
    ps.mNumPositionSteps = kPositionIterations;
    system.SetPhysicsSettings(ps);
    return { iface, system, bi: system.GetBodyInterface() };
  };
  const add = (w, pos, half, motion, opts = {}) => {
    const shape = new J.BoxShape(new J.Vec3(half[0], half[1], half[2]), Math.min(0.05, 0.5 * Math.min(...half)), null);
    const layer = motion === J.EMotionType_Static ? kStatic : kMoving;
    const cs = new J.BodyCreationSettings(shape, new J.RVec3(...pos), new J.Quat(0, 0, 0, 1), motion, layer);
    cs.mFriction = kFriction;
    cs.mRestitution = 0;
    cs.mAngularDamping = 0;
    cs.mLinearDamping = 0;
    if (opts.sensor) cs.mIsSensor = true;
    if (opts.sleep === false) cs.mAllowSleeping = false;
    if (opts.kinematicSeesStatic) cs.mCollideKinematicVsNonDynamic = true;
    if (opts.mayBecomeDynamic) cs.mAllowDynamicOrKinematic = true;
    if (motion !== J.EMotionType_Static) {
      cs.mOverrideMassProperties = J.EOverrideMassProperties_CalculateInertia;
      cs.mMassPropertiesOverride.mMass = 1;
    }
    const body = w.bi.CreateBody(cs);
    J.destroy(cs);
    w.bi.AddBody(body.GetID(), motion === J.EMotionType_Static ? J.EActivation_DontActivate : J.EActivation_Activate);
    return body;
  };
  const step = (w) => () => w.iface.Step(kDt, 1);
  const sleeping = (w, bodies) => () => bodies.every((b) => !b.IsActive());
  const pose = (b) => { const p = b.GetPosition(); return { x: p.GetX(), y: p.GetY(), z: p.GetZ() }; };
  const free = (w) => () => J.destroy(w.iface);
  return {
    W1(n, sleep) {
      const w = make(n + 1);
      add(w, [0, -1, 0], [500, 1, 500], J.EMotionType_Static);
      const bodies = [];
      for (let i = 0; i < n; ++i) bodies.push(add(w, w1Position(i, n), [1, 1, 1], J.EMotionType_Dynamic, { sleep }));
      return { steps: 600, bodies, step: step(w), sleeping: sleeping(w, bodies), pose, free: free(w) };
    },
    W2(n) {
      const w = make(n + 20);
      const ids = new Map();
      for (let i = 0; i < n; ++i)
        ids.set(add(w, [70 * i, 5, 0], [5, 5, 5], J.EMotionType_Static, { sensor: true }).GetID().GetIndexAndSequenceNumber(), i);
      const movers = [];
      for (let k = 0; k < 20; ++k) {
        const b = add(w, w2Mover(k, 0), [1, 1, 1], J.EMotionType_Kinematic, { sleep: false, kinematicSeesStatic: true });
        ids.set(b.GetID().GetIndexAndSequenceNumber(), 1e6 * (k + 1));
        movers.push(b);
      }
      // The touching pairs, told by the contact listener during the step.
      const touching = new Set();
      const listener = new J.ContactListenerJS();
      const key = (b1, b2) => {
        const a = ids.get(J.wrapPointer(b1, J.Body).GetID().GetIndexAndSequenceNumber());
        const b = ids.get(J.wrapPointer(b2, J.Body).GetID().GetIndexAndSequenceNumber());
        return a + b;
      };
      listener.OnContactValidate = () => J.ValidateResult_AcceptAllContactsForThisBodyPair;
      listener.OnContactAdded = (b1, b2) => touching.add(key(b1, b2));
      listener.OnContactPersisted = (b1, b2) => touching.add(key(b1, b2));
      listener.OnContactRemoved = () => {};
      w.system.SetContactListener(listener);
      const stepOnce = step(w);
      return {
        steps: 600, bodies: [],
        pre: (s) => {
          for (let k = 0; k < 20; ++k) w.bi.SetPosition(movers[k].GetID(), new J.RVec3(...w2Mover(k, s)), J.EActivation_Activate);
        },
        step: () => { touching.clear(); stepOnce(); },
        overlaps: (track) => { for (const k of touching) track.touching(k); },
        free: free(w),
      };
    },
    W3() {
      const w = make(271);
      add(w, [0, -1, 0], [500, 1, 500], J.EMotionType_Static);
      const bodies = [];
      for (let g = 0; g < 10; ++g)
        for (let a = 0; a < 3; ++a)
          for (let b = 0; b < 3; ++b)
            for (let c = 0; c < 3; ++c)
              bodies.push(add(w, w3Position(g, a, b, c), [0.5, 0.5, 0.5], J.EMotionType_Kinematic, { mayBecomeDynamic: true }));
      const zero = new J.Vec3(0, 0, 0);
      return {
        steps: 300, bodies,
        pre: (s) => {
          if (s !== 10) return;
          // Its damping is v (1 - c dt) after gravity: c = 12.5 gives ours x 0.75 a step.
          for (const b of bodies) {
            w.bi.SetMotionType(b.GetID(), J.EMotionType_Dynamic, J.EActivation_Activate);
            b.GetMotionProperties().SetLinearDamping(12.5);
            w.bi.SetLinearVelocity(b.GetID(), zero);
          }
        },
        step: step(w), sleeping: sleeping(w, bodies), pose, free: free(w),
      };
    },
  };
}

// --- one run --------------------------------------------------------------------------------------
function runOnce(engine, workload, n) {
  const setup = workload === 'W1' ? engine.W1(n, true) : workload === 'W1-awake' ? engine.W1(n, false)
    : workload === 'W2' ? engine.W2(n) : engine.W3();
  const track = new TouchTracker();
  let ms = 0, allAsleepAt = -1;
  for (let s = 1; s <= setup.steps; ++s) {
    const t0 = performance.now();
    if (setup.pre) setup.pre(s);
    setup.step();
    ms += performance.now() - t0;
    if (setup.overlaps) { track.beginStep(); setup.overlaps(track); track.endStep(); }
    if (allAsleepAt < 0 && setup.sleeping && s > 10 && setup.sleeping()) allAsleepAt = s;
  }
  const r = { ms: ms / setup.steps, allAsleepAt };
  if (setup.overlaps) r.events = track.counts.join('/');
  if (setup.pose) {
    let lo = Infinity, hi = -Infinity, standing = 0;
    for (const b of setup.bodies) {
      const y = setup.pose(b).y;
      lo = Math.min(lo, y);
      hi = Math.max(hi, y);
      if (y > 2) ++standing;
    }
    Object.assign(r, { minY: lo, maxY: hi, standing });
  }
  setup.free();
  return r;
}

const [name, workload, nText, runsText] = process.argv.slice(2);
const engines = { rapier: () => rapier('@dimforge/rapier3d-compat'), 'rapier-simd': () => rapier('@dimforge/rapier3d-simd-compat'), jolt };
if (!engines[name] || !['W1', 'W1-awake', 'W2', 'W3'].includes(workload)) {
  console.error('usage: physics_rivals.mjs rapier|rapier-simd|jolt W1|W1-awake|W2|W3 N [RUNS]');
  process.exit(2);
}
const n = Number(nText), runs = Math.max(1, Number(runsText ?? 1));
try {
  const engine = await engines[name]();
  runOnce(engine, workload, Math.min(n, 1000));  // warm-up: the engine's code compiled and tiered up
  const times = [];
  let last;
  for (let i = 0; i < runs; ++i) { last = runOnce(engine, workload, n); times.push(last.ms); }
  times.sort((a, b) => a - b);
  console.log(JSON.stringify({ ...last, ms: times[Math.floor(times.length / 2)] }));
} catch (e) {
  console.log(JSON.stringify({ failed: String(e?.message ?? e).slice(0, 120) }));
}
