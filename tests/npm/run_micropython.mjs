// Runs a Python script under MicroPython (the npm package's WebAssembly
// build) with a module beside it: node run_micropython.mjs PACKAGE_DIR
// MODULE.py NAME SCRIPT.py. The module is importable as NAME; what the script
// prints goes to standard output; an exception exits 1 with its traceback.
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";

const [packageDir, modulePath, moduleName, scriptPath] = process.argv.slice(2);
const { loadMicroPython } = await import(pathToFileURL(packageDir + "/micropython.mjs").href);
let out = "";
const mp = await loadMicroPython({ stdout: (line) => { out += line + "\n"; },
                                   stderr: (line) => process.stderr.write(line + "\n") });
mp.FS.writeFile("/" + moduleName + ".py", readFileSync(modulePath));
try {
  mp.runPython(readFileSync(scriptPath, "utf8"));
} catch (error) {
  process.stdout.write(out);
  process.stderr.write(String(error.message) + "\n");
  process.exit(1);
}
process.stdout.write(out);
