// The page tests' tally: each check names what it checks, a failed one is
// printed with its detail at once, and the run ends with the count and an
// exit status that says whether every check held.
export function makeChecks() {
  const tally = { passed: 0, failed: 0 };
  tally.check = (what, ok, detail = '') => {
    if (ok) {
      ++tally.passed;
    } else {
      ++tally.failed;
      console.log(`FAILED: ${what}${detail ? '\n  ' + detail : ''}`);
    }
  };
  tally.finish = (note = '') => {
    console.log(`${tally.passed} passed, ${tally.failed} failed${note}`);
    process.exit(tally.failed === 0 ? 0 : 1);
  };
  return tally;
}
