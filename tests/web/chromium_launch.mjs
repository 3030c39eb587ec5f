// How the page tests start Debian's chromium: headless, without the sandbox
// when run as root (the sandbox needs a user of its own), and without the
// background traffic that would otherwise meet the test's own server.
import { execFileSync } from 'node:child_process';

export function chromiumLaunchOptions(extra = {}) {
  return {
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    ...extra,
  };
}
