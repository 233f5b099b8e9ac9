// tools/web.sh's nginx for the site benches, on a free loopback port: serve(siteDir) starts it
// (siteDir: another build of the site, or nothing for build/web/site) and resolves once it
// answers, to { port, stop } (stop: SIGTERM, resolves once it has ended).
import { spawn } from "node:child_process";
import { connect, createServer } from "node:net";
import { join, resolve } from "node:path";

const repo = resolve(new URL(".", import.meta.url).pathname, "..");

export const freePort = () => new Promise((ok) => {
  const s = createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => ok(p)); });
});

export async function serve(siteDir) {
  const port = await freePort();
  const siteArgs = siteDir ? ["--site", resolve(siteDir)] : [];
  const server = spawn("bash", [join(repo, "tools/web.sh"), "--serve-only", "--port", String(port), ...siteArgs],
                       { stdio: "ignore" });
  const exited = new Promise((ok) => server.once("exit", ok));
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((ok) => { const c = connect(port, "127.0.0.1", () => { c.end(); ok(true); }); c.on("error", () => ok(false)); });
    if (up) break;
    await new Promise((ok) => setTimeout(ok, 100));
  }
  return { port, stop: () => { server.kill("SIGTERM"); return exited; } };
}
