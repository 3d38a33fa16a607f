// Die XLSX-Datei über libxlsxwriter im Modus mit festem Speicher: jede
// Zeile geht gleich in die Datei, darum stehen die Breiten vor den Zeilen
// fest (ein erster Lauf über die Tabelle misst sie).
#include "app/xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "plattform/arbeitsordner.h"

std::size_t Zellenbreite(const Tabellenzelle& z) {
  switch (z.art) {
    case Tabellenzelle::Art::Leer: return 0;
    case Tabellenzelle::Art::Datum: return 10;  // TT.MM.JJJJ
    default:
      // Zeichen in UTF-8: jedes Byte außer den Folgebytes 10xxxxxx.
      return static_cast<std::size_t>(
          std::count_if(z.text.begin(), z.text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  }
}

namespace {

std::size_t Textbreite(std::string_view t) { return Zellenbreite(Tabellenzelle::AusText(std::string(t))); }

// Der erste Lauf: die Breite jeder Spalte und die Zahl der Zeilen.
class Breiten : public Tabellenziel {
 public:
  Fehlercode Kopf(const std::vector<std::string_view>& spalten) override {
    breiten.clear();
    for (std::string_view s : spalten) breiten.push_back(std::min(Textbreite(s), kHoechsteBreite));
    return kOk;
  }
  Fehlercode Zeile(const std::vector<Tabellenzelle>& zellen) override {
    for (std::size_t i = 0; i < zellen.size() && i < breiten.size(); ++i)
      breiten[i] = std::max(breiten[i], std::min(Zellenbreite(zellen[i]), kHoechsteBreite));
    ++zeilen;
    return kOk;
  }
  std::vector<std::size_t> breiten;
  std::size_t zeilen = 0;
};

constexpr Fehlercode Fehler(lxw_error e) { return e == LXW_NO_ERROR ? kOk : kSchreibfehler; }

// Der zweite Lauf: die Zeilen in die Blätter der Mappe.
class Blaetter : public Tabellenziel {
 public:
  Blaetter(lxw_workbook* mappe, std::string_view blatt, const Breiten& breiten, std::size_t blattZeilen)
      : mappe_(mappe), blatt_(blatt), breiten_(breiten), blattZeilen_(blattZeilen) {
    kopfformat_ = workbook_add_format(mappe_);
    format_set_bold(kopfformat_);
    betragformat_ = workbook_add_format(mappe_);
    format_set_num_format(betragformat_, "0.00");
    datumformat_ = workbook_add_format(mappe_);
    format_set_num_format(datumformat_, "dd.mm.yyyy");
  }

  Fehlercode Kopf(const std::vector<std::string_view>& spalten) override {
    spalten_.assign(spalten.begin(), spalten.end());
    return NeuesBlatt();
  }

  Fehlercode Zeile(const std::vector<Tabellenzelle>& zellen) override {
    if (zeile_ >= blattZeilen_)
      if (Fehlercode code = NeuesBlatt()) return code;
    for (std::size_t i = 0; i < zellen.size(); ++i) {
      const Tabellenzelle& z = zellen[i];
      const auto spalte = static_cast<lxw_col_t>(i);
      lxw_error e = LXW_NO_ERROR;
      switch (z.art) {
        case Tabellenzelle::Art::Leer: break;
        case Tabellenzelle::Art::Text:
          if (!z.text.empty()) e = worksheet_write_string(blatt_aktuell_, zeile_, spalte, z.text.c_str(), nullptr);
          break;
        case Tabellenzelle::Art::Zahl:
          e = worksheet_write_number(blatt_aktuell_, zeile_, spalte, static_cast<double>(z.wert), nullptr);
          break;
        case Tabellenzelle::Art::Betrag:
          e = worksheet_write_number(blatt_aktuell_, zeile_, spalte, static_cast<double>(z.wert) / 100.0,
                                     betragformat_);
          break;
        case Tabellenzelle::Art::Datum: {
          lxw_datetime d{z.datum.Jahr, z.datum.Monat, z.datum.Tag, 0, 0, 0.0};
          e = worksheet_write_datetime(blatt_aktuell_, zeile_, spalte, &d, datumformat_);
          break;
        }
      }
      if (e != LXW_NO_ERROR) return Fehler(e);
    }
    ++zeile_;
    return kOk;
  }

  // Setzt den Filter des letzten Blattes.
  Fehlercode Schliessen() { return Filter(); }

 private:
  Fehlercode Filter() {
    if (blatt_aktuell_ == nullptr || spalten_.empty()) return kOk;
    return Fehler(worksheet_autofilter(blatt_aktuell_, 0, 0, zeile_ - 1, static_cast<lxw_col_t>(spalten_.size() - 1)));
  }

  Fehlercode NeuesBlatt() {
    if (Fehlercode code = Filter()) return code;
    ++blattnummer_;
    const std::string name = blattnummer_ == 1 ? blatt_ : blatt_ + " " + std::to_string(blattnummer_);
    blatt_aktuell_ = workbook_add_worksheet(mappe_, name.c_str());
    if (blatt_aktuell_ == nullptr) return kSchreibfehler;
    for (std::size_t i = 0; i < breiten_.breiten.size(); ++i)
      if (breiten_.breiten[i] > 0)
        if (Fehlercode code = Fehler(worksheet_set_column(blatt_aktuell_, static_cast<lxw_col_t>(i),
                                                          static_cast<lxw_col_t>(i),
                                                          static_cast<double>(breiten_.breiten[i]), nullptr)))
          return code;
    worksheet_freeze_panes(blatt_aktuell_, 1, 0);
    for (std::size_t i = 0; i < spalten_.size(); ++i)
      if (Fehlercode code = Fehler(worksheet_write_string(blatt_aktuell_, 0, static_cast<lxw_col_t>(i),
                                                          spalten_[i].c_str(), kopfformat_)))
        return code;
    zeile_ = 1;
    return kOk;
  }

  lxw_workbook* mappe_;
  const std::string blatt_;
  const Breiten& breiten_;
  const std::size_t blattZeilen_;
  lxw_format* kopfformat_ = nullptr;
  lxw_format* betragformat_ = nullptr;
  lxw_format* datumformat_ = nullptr;
  std::vector<std::string> spalten_;
  lxw_worksheet* blatt_aktuell_ = nullptr;
  int blattnummer_ = 0;
  lxw_row_t zeile_ = 0;
};

constexpr std::string_view kMappe = "ausfuhr.xlsx";

}  // namespace

Fehlercode XlsxSchreiben(const Tabelle& tabelle, std::string_view blatt, Senke& senke, std::size_t blattZeilen) {
  if (blattZeilen < 2) blattZeilen = 2;
  Breiten breiten;
  if (Fehlercode code = tabelle(breiten)) return code;

  Arbeitsordner ordner;
  if (Fehlercode code = ordner.Anlegen()) return code;
  const std::string datei = ordner.Datei(kMappe);
  lxw_workbook_options optionen{};
  optionen.constant_memory = LXW_TRUE;
  optionen.tmpdir = const_cast<char*>(ordner.Pfad().c_str());
  // workbook_close schreibt die Datei und gibt die Mappe frei; auf jedem Weg
  // genau einmal.
  lxw_workbook* mappe = workbook_new_opt(datei.c_str(), &optionen);
  if (mappe == nullptr) return kSchreibfehler;
  Fehlercode code = kOk;
  {
    Blaetter blaetter(mappe, blatt, breiten, blattZeilen);
    code = tabelle(blaetter);
    if (code == kOk) code = blaetter.Schliessen();
  }
  const lxw_error geschlossen = workbook_close(mappe);
  if (code != kOk) return code;
  if (geschlossen != LXW_NO_ERROR) return kSchreibfehler;
  return ordner.Einspeisen(kMappe, senke);
}
