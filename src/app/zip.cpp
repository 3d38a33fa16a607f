// Der ZIP-Behälter über zlib (Deflate und CRC-32). Von Hand, weil eine
// Ausfuhr von zwei Millionen Zeilen mehr als 600 MB XML packt: ein Strom
// auf einem Kern bei fester Stufe ist dafür zu langsam. Darum packt jeder
// Faden einen Block (512 KiB) mit den letzten 32 KiB davor als Wörterbuch
// und endet byte-genau (Z_SYNC_FLUSH); die Blöcke ergeben hintereinander
// einen Strom, der leere Schlussblock beendet ihn.
#include "app/zip.h"

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace {

constexpr std::size_t kFenster = 32768;
// Stufe 1: die Dateien werden etwa ein Drittel größer als mit der
// Voreinstellung, das Packen drei Mal schneller.
constexpr int kStufe = 1;
// Ein leerer Block mit festen Codes und dem Endbit: beendet den Strom.
constexpr std::string_view kSchluss("\x03\x00", 2);
// Datum und Zeit jedes Eintrags: 1.1.1980 0:00, damit dieselbe Tabelle
// dieselbe Datei gibt.
constexpr std::uint16_t kDosDatum = (1 << 5) | 1;
constexpr std::uint16_t kVersion = 20;   // 2.0: Deflate
constexpr std::uint16_t kAnhang = 0x0008;  // Prüfsumme und Größen im Datenanhang

void Le16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void Le32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

ZipSchreiber::Block Packen(ZipSchreiber::Block b) {
  z_stream z{};
  if (deflateInit2(&z, kStufe, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return b;
  if (!b.woerterbuch.empty() &&
      deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(b.woerterbuch.data()),
                           static_cast<uInt>(b.woerterbuch.size())) != Z_OK) {
    deflateEnd(&z);
    return b;
  }
  // XML packt sich auf weniger als ein Viertel; reicht das nicht, wächst der
  // Platz (ein Puffer nach deflateBound belegte je Faden einen ganzen Block mehr).
  b.aus.resize(b.ein.size() / 4 + 1024);
  z.next_in = reinterpret_cast<Bytef*>(b.ein.data());
  z.avail_in = static_cast<uInt>(b.ein.size());
  int r = Z_OK;
  do {
    if (z.total_out == b.aus.size()) b.aus.resize(b.aus.size() * 2);
    z.next_out = reinterpret_cast<Bytef*>(b.aus.data() + z.total_out);
    z.avail_out = static_cast<uInt>(b.aus.size() - z.total_out);
    r = deflate(&z, Z_SYNC_FLUSH);
  } while (r == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
  b.aus.resize(z.total_out);
  deflateEnd(&z);
  b.crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(b.ein.data()), static_cast<uInt>(b.ein.size())));
  b.gut = r == Z_OK || r == Z_BUF_ERROR;
  return b;
}

}  // namespace

ZipSchreiber::ZipSchreiber(Senke& senke, unsigned faeden) : senke_(senke) {
  if (faeden == 0) faeden = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  faeden_ = faeden;
  puffer_.reserve(kBlock);
}

ZipSchreiber::~ZipSchreiber() {
  for (auto& f : laufend_)
    if (f.valid()) f.wait();
}

Fehlercode ZipSchreiber::Schreiben(std::string_view bytes) {
  // Jeder Block höchstens kBlock groß, auch aus einem großen Stück.
  while (fehler_ == kOk && puffer_.size() + bytes.size() >= kBlock) {
    const std::size_t n = kBlock - puffer_.size();
    puffer_.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
    (void)Abgeben();  // ein Fehler steht in fehler_
  }
  if (fehler_ == kOk) puffer_.append(bytes);
  return fehler_;
}

Fehlercode ZipSchreiber::Roh(std::string_view bytes) {
  if (fehler_ == kOk) fehler_ = senke_.Schreiben(bytes);
  versatz_ += bytes.size();
  return fehler_;
}

Fehlercode ZipSchreiber::Ausgeben(Block block) {
  if (!block.gut) return fehler_ = kSchreibfehler;
  eintrag_.crc = static_cast<std::uint32_t>(
      crc32_combine(eintrag_.crc, block.crc, static_cast<z_off_t>(block.ein.size())));
  eintrag_.groesse += block.ein.size();
  eintrag_.gepackt += block.aus.size();
  return Roh(block.aus);
}

Fehlercode ZipSchreiber::Warten(std::size_t bleiben) {
  // Die Blöcke gehen in ihrer Reihenfolge hinaus, der älteste zuerst.
  while (laufend_.size() > bleiben) {
    Block fertig = laufend_.front().get();
    laufend_.pop_front();
    if (Ausgeben(std::move(fertig)) != kOk) return fehler_;
  }
  return fehler_;
}

Fehlercode ZipSchreiber::Abgeben() {
  if (fehler_ != kOk) return fehler_;
  Block b;
  b.woerterbuch = std::move(schwanz_);
  const std::size_t n = std::min(puffer_.size(), kFenster);
  schwanz_.assign(puffer_, puffer_.size() - n, n);
  b.ein = std::move(puffer_);
  puffer_.clear();
  puffer_.reserve(kBlock);
  if (faeden_ <= 1) return Ausgeben(Packen(std::move(b)));
  // Ist jeder Faden belegt, wartet der älteste.
  if (Warten(faeden_ - 1) != kOk) return fehler_;
  // Der Block gehört beiden, bis der Faden läuft: std::async übernimmt
  // seine Argumente schon, bevor es scheitern kann.
  auto geteilt = std::make_shared<Block>(std::move(b));
  try {
    laufend_.push_back(std::async(std::launch::async, [geteilt] { return Packen(std::move(*geteilt)); }));
  } catch (const std::system_error&) {
    // Kein Faden mehr zu haben (die Grenze der Prozesse): dieser Block
    // hier, nach den laufenden.
    if (Warten(0) != kOk) return fehler_;
    return Ausgeben(Packen(std::move(*geteilt)));
  }
  return kOk;
}

Fehlercode ZipSchreiber::EintragBeenden() {
  if (!offen_) return fehler_;
  offen_ = false;
  if (!puffer_.empty())
    if (Abgeben() != kOk) return fehler_;
  if (Warten(0) != kOk) return fehler_;
  schwanz_.clear();
  if (Roh(kSchluss) != kOk) return fehler_;
  eintrag_.gepackt += kSchluss.size();
  // Ohne die Erweiterung für große Dateien: ab 4 GiB in einem Eintrag oder
  // vor dem Verzeichnis fasst dieser Behälter nichts (0xFFFFFFFF selbst
  // hieße schon "siehe Erweiterung").
  constexpr std::uint64_t kGrenze = std::numeric_limits<std::uint32_t>::max();
  if (eintrag_.groesse >= kGrenze || eintrag_.gepackt >= kGrenze || versatz_ >= kGrenze)
    return fehler_ = kSchreibfehler;
  std::string anhang;
  Le32(anhang, 0x08074b50);
  Le32(anhang, eintrag_.crc);
  Le32(anhang, static_cast<std::uint32_t>(eintrag_.gepackt));
  Le32(anhang, static_cast<std::uint32_t>(eintrag_.groesse));
  verzeichnis_.push_back(eintrag_);
  return Roh(anhang);
}

Fehlercode ZipSchreiber::Eintrag(std::string_view name) {
  if (EintragBeenden() != kOk) return fehler_;
  eintrag_ = {std::string(name), 0, 0, 0, versatz_};
  offen_ = true;
  std::string kopf;
  Le32(kopf, 0x04034b50);
  Le16(kopf, kVersion);
  Le16(kopf, kAnhang);
  Le16(kopf, Z_DEFLATED);
  Le16(kopf, 0);  // Zeit
  Le16(kopf, kDosDatum);
  Le32(kopf, 0);  // Prüfsumme und Größen: im Datenanhang
  Le32(kopf, 0);
  Le32(kopf, 0);
  Le16(kopf, static_cast<std::uint16_t>(name.size()));
  Le16(kopf, 0);
  kopf += name;
  return Roh(kopf);
}

Fehlercode ZipSchreiber::Abschliessen() {
  if (EintragBeenden() != kOk) return fehler_;
  const std::uint64_t anfang = versatz_;
  std::string v;
  for (const Verzeichniseintrag& e : verzeichnis_) {
    Le32(v, 0x02014b50);
    Le16(v, kVersion);  // erstellt mit
    Le16(v, kVersion);  // gebraucht
    Le16(v, kAnhang);
    Le16(v, Z_DEFLATED);
    Le16(v, 0);
    Le16(v, kDosDatum);
    Le32(v, e.crc);
    Le32(v, static_cast<std::uint32_t>(e.gepackt));
    Le32(v, static_cast<std::uint32_t>(e.groesse));
    Le16(v, static_cast<std::uint16_t>(e.name.size()));
    Le16(v, 0);  // Zusatzfeld
    Le16(v, 0);  // Kommentar
    Le16(v, 0);  // Datenträger
    Le16(v, 0);  // innere Merkmale
    Le32(v, 0);  // äußere Merkmale
    Le32(v, static_cast<std::uint32_t>(e.versatz));
    v += e.name;
  }
  if (anfang + v.size() >= std::numeric_limits<std::uint32_t>::max() || verzeichnis_.size() >= 0xFFFF)
    return fehler_ = kSchreibfehler;
  const auto groesse = static_cast<std::uint32_t>(v.size());
  Le32(v, 0x06054b50);
  Le16(v, 0);
  Le16(v, 0);
  Le16(v, static_cast<std::uint16_t>(verzeichnis_.size()));
  Le16(v, static_cast<std::uint16_t>(verzeichnis_.size()));
  Le32(v, groesse);
  Le32(v, static_cast<std::uint32_t>(anfang));
  Le16(v, 0);
  return Roh(v);
}
