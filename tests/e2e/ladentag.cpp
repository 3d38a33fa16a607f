// Der Ladentag: seine Schritte der Reihe nach, das Ersatz-"lp" und der
// Lauf im tmux-Fenster.
#include "e2e/ladentag.h"

namespace ladentag {

// Later expectations rest on earlier steps: the sales decide the payout, and the payout decides
// what is deleted. A failed step leaves through Abgebrochen, which TagLaufen catches.
void Ladentag(Laden& l, const Nummern& n, bool grosserBestand, Zeiten& zeiten) {
  Tmux& t = l.t_;
  // Only steps whose time may grow with the stock get this limit; the others keep kWartezeit, so a
  // hanging screen is noticed soon even on a large stock.
  const milliseconds dauer = grosserBestand ? kLang : kWartezeit;
  const std::string anna = "Kunde: Anna Berg   " + std::to_string(n.anna);
  const std::string juergen = "Kunde: Jürgen Müller   " + std::to_string(n.juergen);
  const std::string clara = "Kunde: Clara Dorn   " + std::to_string(n.clara);

  // Datumsprüfung: NEIN, dann der 5.12.2026.
  l.Steht(kDatumFrage, 4, 10, dauer);
  t.Taste("Right");
  // Enter must wait for this colour, otherwise it could still confirm the button selected before.
  l.Hintergrund(20, 13, kCyan);
  t.Taste("Enter");
  l.Ueberschrift("Neues Datum eingeben");
  l.Feld(10, 5, "5");
  l.Feld(10, 7, "12");
  l.Feld(10, 9, "2026");
  l.Menue(kHauptmenue, 1);
  l.Steht(" 5.12.2026", 70, 1);
  zeiten.Schritt("Start und Datumsprüfung");

  // Ein neuer Kunde vom Hauptmenü (Knopf vonKnopf) aus, dann seine Artikel
  // in der normalen Liste, die offen bleibt.
  const auto kundeMitArtikeln = [&](int vonKnopf, const std::vector<std::string>& felder,
                                    const std::string& fuss, const std::vector<Artikelzeile>& artikel) {
    // vonKnopf is the button the main menu stands on: 1 at the start, 2 after ListeSchliessen. A
    // wrong value would count the key presses from the wrong place.
    l.Knopf(kHauptmenue, vonKnopf, 1);
    l.NeuerKunde(1, felder, fuss);
    // Back in the main menu button 1 is still selected, which is why ListeOeffnen starts from 1.
    t.Taste("Escape");
    zeiten.Schritt("neuer Kunde " + felder[0] + " " + felder[1]);
    l.ListeOeffnen(1);
    // A new customer's list is empty, so the first article goes to screen row 6 and the next ones
    // directly below.
    int zeile = 6;
    for (const Artikelzeile& a : artikel) l.NeuerArtikel(zeile++, a);
  };

  // Anna mit drei Artikeln.
  kundeMitArtikeln(1, {"Anna", "Berg", "Lindenweg 3", "12345 Quendel", "0123 45678"}, anna,
                   {{"Lampe", "12,5", "25", "A1", " 12.50", " 25.00"},
                    {"Vase", "4", "9,50", "B2", "  4.00", "  9.50"},
                    {"Spiegel", "8", "15", "A1", "  8.00", " 15.00"}});
  l.ListeSchliessen();
  zeiten.Schritt("drei Artikel im Tabelleneditor");

  // Jürgen Müller mit zwei Artikeln; die Liste als Beleg gedruckt.
  kundeMitArtikeln(2, {"Jürgen", "Müller", "Hauptstraße 17", "12347 Quendel-Süd", "0123 23456"}, juergen,
                   {{"Bücherregal", "30", "55", "H", " 30.00", " 55.00"},
                    {"Stuhl", "10", "20", "", " 10.00", " 20.00"}});
  zeiten.Schritt("zwei Artikel im Tabelleneditor");
  t.Text("d");
  // The replacement lp renames a job only when it is complete, so once the file exists the list
  // can be closed.
  l.AufAuftragWarten(1);
  l.ListeSchliessen();
  zeiten.Schritt("Liste drucken (d) und schließen");

  // Clara Dorn ohne Telefon, mit einem Artikel.
  kundeMitArtikeln(2, {"Clara", "Dorn", "Am Markt 1", "12345 Quendel", ""}, clara,
                   {{"Mantel", "20", "40", "K1", " 20.00", " 40.00"}});
  l.ListeSchliessen();
  zeiten.Schritt("ein Artikel im Tabelleneditor");

  // Tageskasse: drei Verkäufe, einer zu einem neuen Preis.
  l.Knopf(kHauptmenue, 2, 3);
  l.Steht("Gesamt: 0.00 DM", 50, 5);
  zeiten.Schritt("Tageskasse öffnen");
  // The last argument is the running total after the sale: 25.00, then 25.00 + 50 = 75.00 for the
  // shelf listed at 55.00, then 75.00 + 9.50 = 84.50.
  l.Verkauf(n.anna, 1, "25.00", "", "25.00");
  zeiten.Schritt("Verkauf Lampe");
  // Enter accepts the preselected answer to the question about another article and opens the next
  // sale; after the last sale Right moves to the other answer.
  t.Taste("Enter");
  l.Verkauf(n.juergen, 1, "55.00", "50", "75.00");
  zeiten.Schritt("Verkauf Bücherregal zu neuem Preis");
  t.Taste("Enter");
  l.Verkauf(n.anna, 2, "9.50", "", "84.50");
  zeiten.Schritt("Verkauf Vase");
  t.Taste("Right");
  l.Hintergrund(20, 20, kCyan);
  t.Taste("Enter");
  l.Menue(kHauptmenue, 3, dauer);
  zeiten.Schritt("Tageskasse verlassen");

  // Auszahlung an Anna, ihre Liste gedruckt.
  l.Knopf(kHauptmenue, 3, 1);
  l.KundeNachNummer(1, n.anna, anna);
  zeiten.Schritt("Kunde nach Nummer wählen");
  l.Knopf(kKundenmenue, 2, 7);
  l.Steht("Es wurden inzwischen 2 Artikel verkauft.", 1, 5);
  // Anna gets her own prices, 12.50 for the lamp plus 4.00 for the vase, not the 34.50 taken at
  // the till.
  l.Steht("Die Kundin erhält 16.50 DM.", 1, 6);
  l.Steht("oder drücken Sie eine andere Taste, um die Artikelliste anzuzeigen.", 1, 9);
  zeiten.Schritt("Kunde auszahlen");
  t.Text("x");
  l.Ueberschrift(kAlleArtikel);
  l.Steht("Lampe", 6, 6);
  t.Text("d");
  l.AufAuftragWarten(2);
  t.Taste("Escape");
  l.Menue(kKundenmenue, 7);
  t.Taste("Escape");
  zeiten.Schritt("Liste der Auszahlung drucken");

  // Abrechnung des Monats.
  l.Knopf(kHauptmenue, 1, 5);
  l.Feld(8, 6, "1.12.2026");
  l.Feld(8, 8, "31.12.2026");
  l.Steht("Schalten Sie nun ihren Drucker ein!", 1, 10);
  t.Taste("Enter");
  l.AufAuftragWarten(3, dauer);
  l.Menue(kHauptmenue, 5, dauer);
  zeiten.Schritt("Abrechnung 1.12. bis 31.12.2026 drucken");

  // Artikel löschen, die bis heute verkauft und ausgezahlt sind.
  l.Knopf(kHauptmenue, 5, 4);
  l.Feld(10, 7, "5");
  l.Feld(10, 9, "12");
  l.Feld(10, 11, "2026");
  // Row 19 is awaited first, because row 18 with the count is read without waiting for the notes
  // below.
  l.Steht("Drücken Sie eine Taste, um zum Hauptmenü zurückzukehren.", 1, 19, dauer);
  // Lampe and Vase count; the Bücherregal is sold but not paid out and stays. On a large stock
  // other articles may be deleted too, so the number is only noted.
  if (!grosserBestand) l.Steht("Es wurden 2 Artikel gelöscht.", 1, 18);
  zeiten.Schritt("Artikel löschen bis 5.12.2026");
  zeiten.notizen.push_back("Artikel löschen: " + t.Zeile(18));
  t.Text("x");

  // Clara holt ihren Mantel ab und wird gelöscht.
  l.Knopf(kHauptmenue, 4, 1);
  l.KundeNachNummer(1, n.clara, clara);
  l.Knopf(kKundenmenue, 2, 5);
  l.Steht("daß der Kunde Clara Dorn", 1, 6);
  t.Taste("Right");
  l.Hintergrund(20, 10, kCyan);
  t.Taste("Enter");
  l.Menue(kKundenmenue, 5);
  l.Fuss("Kunde: kein Kunde ausgewählt!");
  zeiten.Schritt("Kunde löschen");

  // ZurueckUndBeenden reports through gtest and does not throw; Gemeinsam turns its fatal failure
  // into Abgebrochen.
  l.Gemeinsam([&] { ZurueckUndBeenden(t); });
  zeiten.Schritt("Ende");
}

void ErsatzLpJeAuftrag(const TempOrdner& werkzeug, const fs::path& druck) {
  // The script writes into this folder without creating it, so it must exist before the first job.
  fs::create_directories(druck);
  const std::string d = druck.string();
  // The script counts n up to the first unused file name, so jobs are numbered 1, 2, 3 in printing
  // order. $n stands outside the single quotes because the shell would not expand it inside them.
  SkriptAnlegen(werkzeug, "lp",
                "n=1\n"
                "while [ -e '" + d + "/auftrag-'$n.txt ]; do n=$((n + 1)); done\n"
                "cat > '" + d + "/neu' && mv '" + d + "/neu' '" + d + "/auftrag-'$n.txt\n");
}

// Only Abgebrochen is caught; any other exception passes on to the test. The failure is already
// recorded when it arrives here, so false merely tells the caller not to check the results.
bool TagLaufen(const TempOrdner& daten, const TempOrdner& werkzeug, const fs::path& druck,
               const Nummern& n, bool grosserBestand, Zeiten& zeiten) {
  Tmux t({.ordner = daten.Pfad(), .pfadVorne = werkzeug.Pfad(), .ohneBce = true});
  Laden l(t, druck);
  try {
    Ladentag(l, n, grosserBestand, zeiten);
  } catch (const Abgebrochen&) {
    return false;
  }
  return true;
}

}  // namespace ladentag
