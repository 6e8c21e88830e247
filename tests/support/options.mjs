// A script's `--name value` options: option("--size", 2) gives the two
// values after --size, null when the option is not given.
const args = process.argv.slice(2);

export function option(name, count = 1) {
    const i = args.indexOf(name);
    if (i < 0) return null;
    return count === 1 ? args[i + 1] : args.slice(i + 1, i + 1 + count);
}
