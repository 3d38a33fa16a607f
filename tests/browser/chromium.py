# Headless Chromium für die Tests und die Aufnahmen: ohne Profil (jedes
# Mal ein frischer Ordner), als root ohne Sandbox, und ohne Netz: was der
# Browser von sich aus abfragt, geht an einen Proxy auf dem eigenen
# Rechner, an dem niemand lauscht.
import os
import shutil
import subprocess
import tempfile


def finden():
    for name in ("chromium", "chromium-browser"):
        pfad = shutil.which(name)
        if pfad:
            return pfad
    return None


def laufen(programm, url, *schalter, zeit=60):
    """Lädt url mit den weiteren Schaltern; gibt (Status, stdout) zurück."""
    with tempfile.TemporaryDirectory(prefix="bestand-chromium-") as profil:
        befehl = [programm, "--headless", "--disable-gpu", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--proxy-server=127.0.0.1:9", "--user-data-dir=" + profil]
        if os.geteuid() == 0:
            befehl.append("--no-sandbox")
        befehl += list(schalter) + [url]
        e = subprocess.run(befehl, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           stdin=subprocess.DEVNULL, timeout=zeit)
        return e.returncode, e.stdout.decode("utf-8", "replace")
