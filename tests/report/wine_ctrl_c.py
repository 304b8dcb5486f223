"""Ctrl+C in a console under Wine, for the cross-built tabulex-report.exe and tabulex-sql.exe.

Each program runs under Wine with a pseudo-terminal as its controlling terminal and console, as
in a terminal window; Ctrl+C is typed into the terminal, which is how Wine hands a console its
Ctrl+C: the program's console control handler runs (CTRL_C_EVENT). What it must do is what the
Linux programs do on SIGINT: remove the files being written, keep those in place, write the
summary line and end with status 130.

    wine_ctrl_c.py EMULATOR PREFIX tabulex-report.exe tabulex-sql.exe tabulex-demo.exe
"""
import fcntl
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

EMULATOR, PREFIX, REPORT, SQL, DEMO = sys.argv[1:6]
TEMPORARY = re.compile(r"^\.tabulex-[0-9a-f]{8}\..*\.tmp$", re.S)


def windows_path(path):
    """The Linux path as Wine's Z: drive shows it, with Windows' separators."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(program, *args, timeout=600):
    return subprocess.run([EMULATOR, PREFIX, program, *args], capture_output=True, timeout=timeout)


class Console:
    """A program under Wine in a terminal of its own: standard input and output on a
    pseudo-terminal (its controlling terminal), standard error on a pipe."""

    def __init__(self, program, *args):
        self.master, slave = os.openpty()

        def become_terminal_session():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen([EMULATOR, PREFIX, program, *args], stdin=slave, stdout=slave,
                                        stderr=subprocess.PIPE, preexec_fn=become_terminal_session)
        os.close(slave)
        self.err = b""
        # What the program writes to the terminal is read and dropped, so that it never waits on it.
        self.drain = threading.Thread(target=self._drain, daemon=True)
        self.drain.start()
        self.errors = threading.Thread(target=self._read_errors, daemon=True)
        self.errors.start()

    def _drain(self):
        try:
            while os.read(self.master, 4096):
                pass
        except OSError:
            pass

    def _read_errors(self):
        self.err = self.process.stderr.read()

    def type_ctrl_c(self):
        os.write(self.master, b"\x03")

    def wait(self, timeout=120):
        status = self.process.wait(timeout)
        self.errors.join(timeout)
        os.close(self.master)
        return status, self.err.decode("utf-8", "replace").replace("\r\n", "\n")


def snapshot(folder):
    return {name: hashlib.sha1(open(os.path.join(folder, name), "rb").read()).hexdigest()
            for name in os.listdir(folder)}


class CtrlCUnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="tabulex-ctrl-c-")
        cls.source = os.path.join(cls.work, "origen")
        made = run(DEMO, "--salida", windows_path(cls.source), "--hoy", "2026-12-13", "--planteles", "3")
        if made.returncode != 0:
            raise RuntimeError("tabulex-demo.exe: " + made.stderr.decode("utf-8", "replace"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def report_args(self, out, tipo):
        return ["--origen", windows_path(self.source), "--todos", "--desde", "01/01/2015", "--hasta", "31/12/2026",
                "--salida", windows_path(out), "--tipo", tipo]

    def interrupt_while_writing(self, out, tipo):
        """Runs the report in small steps (SIGSTOP, SIGCONT), looking at the output folder while
        it is stopped; the first time a file is being written there, Ctrl+C is typed, which the
        program meets as soon as it goes on. Returns (caught, status, err, temporaries)."""
        console = Console(REPORT, *self.report_args(out, tipo))
        pid = console.process.pid
        caught, temporaries = False, []
        while console.process.poll() is None:
            time.sleep(0.002)
            try:
                os.kill(pid, signal.SIGSTOP)
            except ProcessLookupError:
                break
            temporaries = [n for n in os.listdir(out) if TEMPORARY.match(n)]
            if temporaries:
                caught = True
                console.type_ctrl_c()
                os.kill(pid, signal.SIGCONT)
                break
            os.kill(pid, signal.SIGCONT)
        status, err = console.wait()
        return caught, status, err, temporaries

    def test_report_removes_the_files_under_way_keeps_the_whole_ones_and_says_interrumpido(self):
        summary = re.compile(r"^tabulex-report: (\d+) de (\d+) planteles escritos en \d+\.\d s; interrumpido"
                             r"(?: en (\S+)(?: y (\S+))?, cuyos archivos no se escribieron)?$")
        for tipo in ("xls", "xlsx"):
            with self.subTest(tipo=tipo):
                reference = os.path.join(self.work, "completo-" + tipo)
                whole = run(REPORT, *self.report_args(reference, tipo))
                self.assertEqual(whole.returncode, 0, whole.stderr.decode("utf-8", "replace"))
                whole_files = snapshot(reference)

                out = os.path.join(self.work, "salida-" + tipo)
                caught = False
                # A step may pass a whole write on a busy machine: try again.
                for _ in range(10):
                    shutil.rmtree(out, ignore_errors=True)
                    os.makedirs(out)
                    with open(os.path.join(out, "previo.txt"), "wb") as f:
                        f.write(b"del usuario")
                    caught, status, err, temporaries = self.interrupt_while_writing(out, tipo)
                    if caught:
                        break
                self.assertTrue(caught, "no file was ever caught being written")
                self.assertEqual(status, 130, err)
                last = err.strip().split("\n")[-1]
                said = summary.match(last)
                self.assertIsNotNone(said, err)

                after = snapshot(out)
                self.assertEqual(after.pop("previo.txt"), hashlib.sha1(b"del usuario").hexdigest())
                for name, digest in after.items():
                    self.assertFalse(TEMPORARY.match(name), f"{name} left behind; caught {temporaries}")
                    self.assertIn(name, whole_files)
                    if tipo != "xlsx":  # the package carries the time it was made
                        self.assertEqual(digest, whole_files[name], name)
                # A campus named as not written left no file.
                for named in filter(None, (said.group(3), said.group(4))):
                    self.assertFalse([n for n in after if n.startswith(named)], err)
                campuses = {re.split(r"[-.]", n)[0] for n in after} - {"Instituto"}
                self.assertEqual(int(said.group(1)), len(campuses), err)

    def test_sql_waiting_for_its_statement_ends_with_interrumpido(self):
        # The statement is read from standard input (the terminal), so the program waits there;
        # Wine's start-up time varies, so Ctrl+C is typed later at each try until the handler was
        # in place (before that, Wine's default handler ends the program with another status).
        for delay in (2, 4, 8, 16):
            console = Console(SQL, windows_path(self.source))
            time.sleep(delay)
            console.type_ctrl_c()
            status, err = console.wait()
            if status == 130:
                break
        self.assertEqual(status, 130, err)
        self.assertEqual(err.strip().split("\n")[-1], "tabulex-sql: interrumpido")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
