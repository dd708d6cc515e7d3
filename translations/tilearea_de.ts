<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>EngineMessage</name>
    <message>
        <source>&apos;%1&apos; line %2: %3</source>
        <translation>&apos;%1&apos; Zeile %2: %3</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid tile Id</source>
        <translation>&apos;%1&apos; ist keine gültige Fliesen-ID</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a tile Id of more than %2 characters</source>
        <translation>&apos;%1&apos; ist eine Fliesen-ID mit mehr als %2 Zeichen</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not the label of a held pattern</source>
        <translation>&apos;%1&apos; ist keine Bezeichnung eines gemerkten Musters</translation>
    </message>
    <message>
        <source>a part not to be tiled needs four values: left, top, width and height</source>
        <translation>eine Aussparung braucht vier Werte: links, oben, Breite und Höhe</translation>
    </message>
    <message>
        <source>the tile placed at column %1, row %2, %3 wide and %4 high, does not lie within its pattern&apos;s area of %5 x %6</source>
        <translation>die Fliese in Spalte %1, Zeile %2, %3 breit und %4 hoch, liegt nicht in der Fläche ihres Musters von %5 x %6</translation>
    </message>
    <message>
        <source>the tile placed at column %1, row %2, %3 wide and %4 high, does not lie within %5 x %6 cells</source>
        <translation>die Fliese in Spalte %1, Zeile %2, %3 breit und %4 hoch, liegt nicht innerhalb von %5 x %6 Zellen</translation>
    </message>
    <message>
        <source>the tile placed at column %1, row %2, %3 wide and %4 high, overlaps another</source>
        <translation>die Fliese in Spalte %1, Zeile %2, %3 breit und %4 hoch, überlappt eine andere</translation>
    </message>
    <message>
        <source>a held pattern of %1 x %2 whose tiles reach %3 x %4 cells fits no grid of at most %5 x %6 cells</source>
        <translation>ein gemerktes Muster von %1 x %2, dessen Fliesen bis %3 x %4 Zellen reichen, passt in kein Raster von höchstens %5 x %6 Zellen</translation>
    </message>
    <message>
        <source>a REDUCED record holds no values</source>
        <translation>ein REDUCED-Eintrag enthält keine Werte</translation>
    </message>
    <message>
        <source>a PLACE record before any PATTERN record</source>
        <translation>ein PLACE-Eintrag vor jedem PATTERN-Eintrag</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large for a tile file</source>
        <translation>&apos;%1&apos; ist zu groß für eine Fliesendatei</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a tile file</source>
        <translation>&apos;%1&apos; ist keine Fliesendatei</translation>
    </message>
    <message>
        <source>A save of &apos;%1&apos; that was cut short has been finished.</source>
        <translation>Ein abgebrochenes Speichern von &apos;%1&apos; wurde abgeschlossen.</translation>
    </message>
    <message>
        <source>A save of &apos;%1&apos; that was cut short could not be finished: %2</source>
        <translation>Ein abgebrochenes Speichern von &apos;%1&apos; konnte nicht abgeschlossen werden: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; can only be written in place, and its redo copy cannot be kept in &apos;%2&apos;: %3</source>
        <translation>&apos;%1&apos; lässt sich nur an Ort und Stelle schreiben, und die Kopie zum Wiederholen kann nicht in &apos;%2&apos; abgelegt werden: %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a link to &apos;%2&apos;, and the folder &apos;%3&apos; does not exist</source>
        <translation>&apos;%1&apos; ist eine Verknüpfung auf &apos;%2&apos;, und der Ordner &apos;%3&apos; existiert nicht</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file</source>
        <translation>&apos;%1&apos; ist keine normale Datei</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be made</source>
        <translation>&apos;%1&apos; kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Dateizugriff verweigert</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>Ein-/Ausgabefehler %1</translation>
    </message>
    <message>
        <source>Range check error</source>
        <translation>Fehler bei der Bereichsprüfung</translation>
    </message>
    <message>
        <source>Division by zero</source>
        <translation>Division durch Null</translation>
    </message>
    <message>
        <source>Floating point division by zero</source>
        <translation>Gleitkommadivision durch Null</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>The tile table is empty: add a tile type first.</source>
        <translation>Die Fliesentabelle ist leer: Fügen Sie zuerst einen Fliesentyp hinzu.</translation>
    </message>
    <message>
        <source>The table holds %1 tile types; a search takes at most %2.</source>
        <translation>Die Tabelle enthält %1 Fliesentypen; eine Suche nimmt höchstens %2.</translation>
    </message>
    <message>
        <source>Tile type &quot;%1&quot; has a side of %2 grid units%3; a side may be 1 to %4 grid units.</source>
        <translation>Fliesentyp „%1“ hat eine Seite von %2 Rastereinheiten%3; eine Seite darf 1 bis %4 Rastereinheiten lang sein.</translation>
    </message>
    <message>
        <source>The area is %1 grid cells wide%2; it may be 0 to %3.</source>
        <translation>Die Fläche ist %1 Rasterzellen breit%2; erlaubt sind 0 bis %3.</translation>
    </message>
    <message>
        <source>The area is %1 grid cells high%2; it may be 0 to %3.</source>
        <translation>Die Fläche ist %1 Rasterzellen hoch%2; erlaubt sind 0 bis %3.</translation>
    </message>
    <message>
        <source> (%1 length units at a grid unit of %2)</source>
        <translation> (%1 Längeneinheiten bei einer Rastereinheit von %2)</translation>
    </message>
    <message>
        <source>No tiling of this area exists with these tiles.</source>
        <translation>Mit diesen Fliesen lässt sich diese Fläche nicht lückenlos belegen.</translation>
    </message>
    <message>
        <source>The exhaustive search was cut short by the time limit: it found no tiling, and it has not shown that none exists.</source>
        <translation>Die vollständige Suche wurde vom Zeitlimit abgebrochen: Sie hat keine Belegung gefunden, aber auch nicht gezeigt, dass es keine gibt.</translation>
    </message>
    <message>
        <source>Raise the run time and search again.</source>
        <translation>Erhöhen Sie die Laufzeit und suchen Sie erneut.</translation>
    </message>
    <message>
        <source>System Error: Selected Tile didn&apos;t fit</source>
        <translation>Systemfehler: Die gewählte Fliese passte nicht</translation>
    </message>
    <message>
        <source>No complete tilings found in </source>
        <translation>Keine vollständige Belegung gefunden </translation>
    </message>
    <message>
        <source>Retry or increase tile set and then retry</source>
        <translation>Versuchen Sie es erneut, oder vergrößern Sie den Fliesenvorrat und versuchen Sie es dann erneut</translation>
    </message>
    <message>
        <source>%1 cannot be drawn with the tile sizes of the table: its tiles reach %2 x %3 cells, and at a grid unit of %4 its area of %5 x %6 is %7 x %8 cells</source>
        <translation>%1 lässt sich mit den Fliesengrößen der Tabelle nicht zeichnen: Seine Fliesen reichen bis %2 x %3 Zellen, und bei einer Rastereinheit von %4 misst seine Fläche von %5 x %6 nur %7 x %8 Zellen</translation>
    </message>
    <message>
        <source>%1 cannot be drawn with the tile sizes of the table: its tiles were cut at the edges on a grid unit of %2, and the table&apos;s is %3</source>
        <translation>%1 lässt sich mit den Fliesengrößen der Tabelle nicht zeichnen: Seine Fliesen wurden an den Rändern auf einer Rastereinheit von %2 geschnitten, und die der Tabelle ist %3</translation>
    </message>
    <message>
        <source>Printer selected is not valid</source>
        <translation>Der gewählte Drucker ist ungültig</translation>
    </message>
    <message>
        <source>The picture could not be made.</source>
        <translation>Das Bild konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The drawing could not be made.</source>
        <translation>Die Zeichnung konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>The print job &quot;%1&quot; did not reach the printer%2.</source>
        <translation>Der Druckauftrag „%1“ hat den Drucker%2 nicht erreicht.</translation>
    </message>
    <message>
        <source>The print system says: %1</source>
        <translation>Das Drucksystem meldet: %1</translation>
    </message>
    <message>
        <source>No tiles are in stock: every count is 0.</source>
        <translation>Keine Fliesen auf Vorrat: Jede Anzahl ist 0.</translation>
    </message>
    <message>
        <source>Raise the count of the tiles to lay, then search again.</source>
        <translation>Erhöhen Sie die Anzahl der zu verlegenden Fliesen und suchen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The tiles in stock cannot cover the area: together they cover %1 grid cells, and the area has %2 to cover (%3 short).</source>
        <translation>Die Fliesen auf Vorrat können die Fläche nicht bedecken: Zusammen bedecken sie %1 Rasterzellen, die Fläche hat %2 zu bedecken (%3 zu wenig).</translation>
    </message>
    <message>
        <source>Add tiles or raise their counts, then search again.</source>
        <translation>Fügen Sie Fliesen hinzu oder erhöhen Sie ihre Anzahl und suchen Sie dann erneut.</translation>
    </message>
    <message>
        <source>The area cannot be covered: it is %1 wide, and no sum of the tile sides in stock (%2) makes %3.</source>
        <translation>Die Fläche lässt sich nicht bedecken: Sie ist %1 breit, und keine Summe der Fliesenseiten auf Vorrat (%2) ergibt %3.</translation>
    </message>
    <message>
        <source>The area cannot be covered: it is %1 high, and no sum of the tile sides in stock (%2) makes %3.</source>
        <translation>Die Fläche lässt sich nicht bedecken: Sie ist %1 hoch, und keine Summe der Fliesenseiten auf Vorrat (%2) ergibt %3.</translation>
    </message>
    <message>
        <source>The area cannot be covered: row %1 of the grid has a free run of %2 between parts left free, and no sum of the tile sides in stock (%3) makes %4.</source>
        <translation>Die Fläche lässt sich nicht bedecken: Zeile %1 des Rasters hat zwischen Aussparungen eine freie Strecke von %2, und keine Summe der Fliesenseiten auf Vorrat (%3) ergibt %4.</translation>
    </message>
    <message>
        <source>The area cannot be covered: column %1 of the grid has a free run of %2 between parts left free, and no sum of the tile sides in stock (%3) makes %4.</source>
        <translation>Die Fläche lässt sich nicht bedecken: Spalte %1 des Rasters hat zwischen Aussparungen eine freie Strecke von %2, und keine Summe der Fliesenseiten auf Vorrat (%3) ergibt %4.</translation>
    </message>
    <message>
        <source>Add tiles whose sides make it, then search again.</source>
        <translation>Fügen Sie Fliesen hinzu, deren Seiten das ergeben, und suchen Sie dann erneut.</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>The print job &quot;%1&quot; did not reach the printer%2: %3</source>
        <translation>Der Druckauftrag „%1“ hat den Drucker%2 nicht erreicht: %3</translation>
    </message>
    <message>
        <source>the print system (CUPS) is not running, or cannot be reached.</source>
        <translation>das Drucksystem (CUPS) läuft nicht oder ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The print system (CUPS) is not running, or cannot be reached.</source>
        <translation>Das Drucksystem (CUPS) läuft nicht oder ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>Start the print service, then print again.</source>
        <translation>Starten Sie den Druckdienst und drucken Sie dann erneut.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a way of cutting at the edges (end or centre)</source>
        <translation>&apos;%1&apos; ist keine Art, an den Rändern zu schneiden (end oder centre)</translation>
    </message>
    <message>
        <source>the grid unit of a cut pattern is below 1</source>
        <translation>die Rastereinheit eines geschnittenen Musters ist kleiner als 1</translation>
    </message>
    <message>
        <source>a cut pattern&apos;s area is below 0</source>
        <translation>die Fläche eines geschnittenen Musters ist kleiner als 0</translation>
    </message>
    <message>
        <source>a cut pattern&apos;s grid is larger than %1 x %2 cells</source>
        <translation>das Raster eines geschnittenen Musters ist größer als %1 x %2 Zellen</translation>
    </message>
    <message>
        <source>the CUT record does not give its PATTERN record&apos;s area and cells</source>
        <translation>der CUT-Eintrag gibt die Fläche und die Zellen seines PATTERN-Eintrags nicht an</translation>
    </message>
    <message>
        <source> (%1 length units at a grid unit of %2, cut at the edges)</source>
        <translation> (%1 Längeneinheiten bei einer Rastereinheit von %2, an den Rändern geschnitten)</translation>
    </message>
    <message>
        <source>The area cannot be covered: cut at the edges, its grid is %1 wide, and no sum of the tile sides in stock (%2) makes %3.</source>
        <translation>Die Fläche lässt sich nicht bedecken: An den Rändern geschnitten ist ihr Raster %1 breit, und keine Summe der Fliesenseiten auf Vorrat (%2) ergibt %3.</translation>
    </message>
    <message>
        <source>The area cannot be covered: cut at the edges, its grid is %1 high, and no sum of the tile sides in stock (%2) makes %3.</source>
        <translation>Die Fläche lässt sich nicht bedecken: An den Rändern geschnitten ist ihr Raster %1 hoch, und keine Summe der Fliesenseiten auf Vorrat (%2) ergibt %3.</translation>
    </message>
    <message>
        <source>The smallest cut piece of %1 cannot be kept at %2: the grid leaves a strip of %3 there, and the tile sides in stock (%4) leave at most %5.</source>
        <translation>Das kleinste Schnittstück von %1 lässt sich an %2 nicht einhalten: Das Raster lässt dort einen Streifen von %3, und die Fliesenseiten auf Vorrat (%4) lassen höchstens %5.</translation>
    </message>
    <message>
        <source>Lower the smallest cut piece, or add tiles whose sides leave more, then search again.</source>
        <translation>Verkleinern Sie das kleinste Schnittstück, oder fügen Sie Fliesen hinzu, deren Seiten mehr übrig lassen, und suchen Sie dann erneut.</translation>
    </message>
    <message>
        <source>the left edge</source>
        <translation>dem linken Rand</translation>
    </message>
    <message>
        <source>the right edge</source>
        <translation>dem rechten Rand</translation>
    </message>
    <message>
        <source>the top edge</source>
        <translation>dem oberen Rand</translation>
    </message>
    <message>
        <source>the bottom edge</source>
        <translation>dem unteren Rand</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Not searched: %1</source>
        <translation>Nicht gesucht: %1</translation>
    </message>
</context>
<context>
    <name>tilearea::CutText</name>
    <message>
        <source>%1%</source>
        <comment>a share in percent</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 tiles cut, %2 of their area cut off (%3 of the tiles used)</source>
        <translation>%1 Fliesen geschnitten, Verschnitt %2 (%3 der verlegten Fliesen)</translation>
    </message>
    <message>
        <source>1 length unit of the width and %1 of the height are not tiled; Options › Cut tiles at the edges covers them</source>
        <translation>1 Längeneinheit der Breite und %1 der Höhe bleiben unbelegt; Optionen › Fliesen an den Rändern schneiden deckt sie ab</translation>
    </message>
    <message>
        <source>%1 length units of the width and %2 of the height are not tiled; Options › Cut tiles at the edges covers them</source>
        <translation>%1 Längeneinheiten der Breite und %2 der Höhe bleiben unbelegt; Optionen › Fliesen an den Rändern schneiden deckt sie ab</translation>
    </message>
    <message>
        <source>1 length unit of the width is not tiled; Options › Cut tiles at the edges covers them</source>
        <translation>1 Längeneinheit der Breite bleibt unbelegt; Optionen › Fliesen an den Rändern schneiden deckt sie ab</translation>
    </message>
    <message>
        <source>%1 length units of the width are not tiled; Options › Cut tiles at the edges covers them</source>
        <translation>%1 Längeneinheiten der Breite bleiben unbelegt; Optionen › Fliesen an den Rändern schneiden deckt sie ab</translation>
    </message>
    <message>
        <source>1 length unit of the height is not tiled; Options › Cut tiles at the edges covers them</source>
        <translation>1 Längeneinheit der Höhe bleibt unbelegt; Optionen › Fliesen an den Rändern schneiden deckt sie ab</translation>
    </message>
    <message>
        <source>%1 length units of the height are not tiled; Options › Cut tiles at the edges covers them</source>
        <translation>%1 Längeneinheiten der Höhe bleiben unbelegt; Optionen › Fliesen an den Rändern schneiden deckt sie ab</translation>
    </message>
</context>
<context>
    <name>tilearea::Dialog</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>tilearea::PageDrawing</name>
    <message>
        <source> (%1 cut)</source>
        <translation> (%1 geschnitten)</translation>
    </message>
    <message>
        <source>   cut off %1 (%2 of the tiles)</source>
        <translation>   Verschnitt %1 (%2 der Fliesen)</translation>
    </message>
</context>
<context>
    <name>tilearea::SearchStatus</name>
    <message>
        <source>%1 fill</source>
        <translation>%1 Füllversuch</translation>
    </message>
    <message>
        <source>%1 fills</source>
        <translation>%1 Füllversuche</translation>
    </message>
    <message>
        <source>No tiling exists: every way of filling the area tried in %1</source>
        <translation>Keine Belegung möglich: alle Arten, die Fläche zu füllen, in %1 versucht</translation>
    </message>
    <message>
        <source> (%1, best %2 %)</source>
        <translation> (%1, beste %2 %)</translation>
    </message>
    <message>
        <source>Covered in %1 after %2</source>
        <translation>Fläche in %1 bedeckt (%2)</translation>
    </message>
    <message>
        <source>Gave up after %1</source>
        <translation>Aufgegeben nach %1</translation>
    </message>
    <message>
        <source>Stopped after %1</source>
        <translation>Angehalten nach %1</translation>
    </message>
    <message>
        <source>Search ended by an error after %1: %2</source>
        <translation>Suche nach %1 durch einen Fehler beendet: %2</translation>
    </message>
    <message>
        <source>Covered in %1 by the exhaustive search</source>
        <translation>Fläche in %1 durch die vollständige Suche bedeckt</translation>
    </message>
    <message>
        <source>Exhaustive search cut short by the time limit after %1: nothing proved</source>
        <translation>Vollständige Suche nach %1 vom Zeitlimit abgebrochen: nichts bewiesen</translation>
    </message>
    <message>
        <source>Stopped after %1 of exhaustive search</source>
        <translation>Vollständige Suche nach %1 angehalten</translation>
    </message>
    <message>
        <source>; the exhaustive search (Options) may cover the area</source>
        <translation>; die vollständige Suche (Optionen) findet vielleicht eine Belegung</translation>
    </message>
    <message>
        <source>Searching: %1 tried, %2 of %3 s, best fill %4 % of the area</source>
        <translation>Suche: %1, %2 von %3 s, beste Füllung %4 % der Fläche</translation>
    </message>
    <message>
        <source>%1 state tried</source>
        <translation>%1 Zustand versucht</translation>
    </message>
    <message>
        <source>%1 states tried</source>
        <translation>%1 Zustände versucht</translation>
    </message>
    <message>
        <source>%1 dead state remembered</source>
        <translation>%1 toter Zustand gemerkt</translation>
    </message>
    <message>
        <source>%1 dead states remembered</source>
        <translation>%1 tote Zustände gemerkt</translation>
    </message>
    <message>
        <source>Exhaustive search: %1 of %2 s, %3, deepest cover %4 % (%5 of %6 cells), %7</source>
        <translation>Vollständige Suche: %1 von %2 s, %3, tiefste Belegung %4 % (%5 von %6 Zellen), %7</translation>
    </message>
    <message>
        <source>Counting the tilings: %1 of %2 s</source>
        <translation>Belegungen werden gezählt: %1 von %2 s</translation>
    </message>
    <message>
        <source>%1 tiling</source>
        <translation>%1 Belegung</translation>
    </message>
    <message>
        <source>%1 tilings</source>
        <translation>%1 Belegungen</translation>
    </message>
    <message>
        <source>%1... (%2 digits)</source>
        <translation>%1... (%2 Stellen)</translation>
    </message>
    <message>
        <source>%1, counted in %2</source>
        <translation>%1, gezählt in %2</translation>
    </message>
    <message>
        <source>Tilings of the area with these tiles:
%1</source>
        <translation>Belegungen der Fläche mit diesen Fliesen:
%1</translation>
    </message>
    <message>
        <source>Tilings of the area with these tiles: %1</source>
        <translation>Belegungen der Fläche mit diesen Fliesen: %1</translation>
    </message>
    <message>
        <source>Counted in %1.</source>
        <translation>Gezählt in %1.</translation>
    </message>
    <message>
        <source> by the search</source>
        <translation> durch die Suche</translation>
    </message>
    <message>
        <source>The count over the frontier would have needed more memory than it may take, so the search counted them.</source>
        <translation>Die Zählung über die Front hätte mehr Speicher gebraucht, als sie belegen darf; deshalb hat die Suche sie gezählt.</translation>
    </message>
    <message>
        <source>at least %1</source>
        <translation>mindestens %1</translation>
    </message>
    <message>
        <source>Count stopped after %1: %2 so far</source>
        <translation>Zählung nach %1 angehalten: bisher %2</translation>
    </message>
    <message>
        <source>Count stopped after %1</source>
        <translation>Zählung nach %1 angehalten</translation>
    </message>
    <message>
        <source>Count cut short by the time limit after %1: %2 so far</source>
        <translation>Zählung nach %1 durch die Zeitgrenze abgebrochen: bisher %2</translation>
    </message>
    <message>
        <source>Count cut short by the time limit after %1: the number of tilings is not known</source>
        <translation>Zählung nach %1 durch die Zeitgrenze abgebrochen: die Zahl der Belegungen ist nicht bekannt</translation>
    </message>
    <message>
        <source>The count was cut short by the time limit after %1: it has found %2 so far, and there may be more.</source>
        <translation>Die Zählung wurde nach %1 durch die Zeitgrenze abgebrochen: sie hat bisher %2 gefunden, es kann mehr geben.</translation>
    </message>
    <message>
        <source>The count was cut short by the time limit after %1: the number of tilings is not known.</source>
        <translation>Die Zählung wurde nach %1 durch die Zeitgrenze abgebrochen: die Zahl der Belegungen ist nicht bekannt.</translation>
    </message>
    <message>
        <source>Raise the run time (Options) and count again.</source>
        <translation>Erhöhen Sie die Laufzeit (Optionen) und zählen Sie erneut.</translation>
    </message>
</context>
<context>
    <name>tilearea::TDocumentModel</name>
    <message>
        <source>Change Height</source>
        <translation>Höhe ändern</translation>
    </message>
    <message>
        <source>Change Width</source>
        <translation>Breite ändern</translation>
    </message>
    <message>
        <source>Change Tile</source>
        <translation>Fliese ändern</translation>
    </message>
    <message>
        <source>Add Tiles</source>
        <translation>Fliesen hinzufügen</translation>
    </message>
    <message>
        <source>Remove Tiles</source>
        <translation>Fliesen entfernen</translation>
    </message>
    <message>
        <source>Add Tile</source>
        <translation>Fliese hinzufügen</translation>
    </message>
    <message>
        <source>Remove Tile</source>
        <translation>Fliese entfernen</translation>
    </message>
    <message>
        <source>Change Parts Not to Be Tiled</source>
        <translation>Aussparungen ändern</translation>
    </message>
    <message>
        <source>Add Part Not to Be Tiled</source>
        <translation>Aussparung hinzufügen</translation>
    </message>
    <message>
        <source>Change Part Not to Be Tiled</source>
        <translation>Aussparung ändern</translation>
    </message>
    <message>
        <source>Remove Part Not to Be Tiled</source>
        <translation>Aussparung entfernen</translation>
    </message>
    <message>
        <source>Hold %1</source>
        <translation>%1 merken</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
    <message>
        <source>Delete Held Patterns</source>
        <translation>Gemerkte Muster löschen</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>%1 öffnen</translation>
    </message>
    <message>
        <source>New Tile Set</source>
        <translation>Neuer Fliesensatz</translation>
    </message>
</context>
<context>
    <name>tilearea::TExcludeForm</name>
    <message>
        <source>Not to be tiled</source>
        <translation>Aussparung</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message>
        <source>&amp;Top</source>
        <translation>Ob&amp;en</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>&amp;Breite</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>&amp;Höhe</translation>
    </message>
    <message>
        <source>Left, top, width and height must be whole numbers from -2147483648 to 2147483647.</source>
        <translation>Links, Oben, Breite und Höhe müssen ganze Zahlen von -2147483648 bis 2147483647 sein.</translation>
    </message>
    <message>
        <source>A part not to be tiled needs a width and a height of at least 1.</source>
        <translation>Eine Aussparung braucht eine Breite und eine Höhe von mindestens 1.</translation>
    </message>
</context>
<context>
    <name>tilearea::TExclusionGridModel</name>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
</context>
<context>
    <name>tilearea::TExportSizeForm</name>
    <message>
        <source>Export Picture Size</source>
        <translation>Exportgröße</translation>
    </message>
    <message>
        <source>&amp;Longer side of the area:</source>
        <translation>&amp;Längere Seite der Fläche:</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>From %1 to %2 pixels.</source>
        <translation>Von %1 bis %2 Pixel.</translation>
    </message>
    <message>
        <source>The picture of this pattern: %1 × %2 pixels.</source>
        <translation>Das Bild dieses Musters: %1 × %2 Pixel.</translation>
    </message>
    <message>
        <source>The longer side must be from %1 to %2 pixels.</source>
        <translation>Die längere Seite muss %1 bis %2 Pixel lang sein.</translation>
    </message>
</context>
<context>
    <name>tilearea::TForm1</name>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Ü&amp;berschreiben</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>The settings could not be saved: </source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: </translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Not to be tiled</source>
        <translation>Aussparungen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Parts of the area no tile may cover: drag over the pattern to add one, Del to remove</source>
        <translation>Teile der Fläche, die keine Fliese bedecken darf: zum Hinzufügen über das Muster ziehen, Entf zum Entfernen</translation>
    </message>
    <message>
        <source>The pattern could not be exported: </source>
        <translation>Das Muster konnte nicht exportiert werden: </translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has been deleted since it was last opened or saved here.
Save it again?</source>
        <translation>&apos;%1&apos; wurde gelöscht, seit die Datei hier zuletzt geöffnet oder gespeichert wurde.
Erneut speichern?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has been changed by another program since it was last opened or saved here.
Overwrite it with the tile set shown?</source>
        <translation>&apos;%1&apos; wurde von einem anderen Programm geändert, seit die Datei hier zuletzt geöffnet oder gespeichert wurde.
Mit dem angezeigten Fliesensatz überschreiben?</translation>
    </message>
    <message>
        <source>
Save it under another name?</source>
        <translation>
Unter einem anderen Namen speichern?</translation>
    </message>
    <message>
        <source>
It has been removed from the recent files.</source>
        <translation>
Sie wurde aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>Current pattern has already been retained</source>
        <translation>Das aktuelle Muster ist bereits gemerkt</translation>
    </message>
    <message>
        <source>System error: Tile with ID %1 not found </source>
        <translation>Systemfehler: Fliese mit der ID %1 nicht gefunden </translation>
    </message>
    <message>
        <source>The home page could not be opened: no web browser answered.
%1
The user guide opens instead.</source>
        <translation>Die Homepage konnte nicht geöffnet werden: Kein Webbrowser hat geantwortet.
%1
Stattdessen wird das Benutzerhandbuch geöffnet.</translation>
    </message>
    <message>
        <source>The user guide could not be opened: %1
%2</source>
        <translation>Das Benutzerhandbuch konnte nicht geöffnet werden: %1
%2</translation>
    </message>
    <message>
        <source>Tiles</source>
        <translation>Fliesen</translation>
    </message>
    <message>
        <source>Find pattern</source>
        <translation>Muster finden</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Hold this pattern</source>
        <translation>Muster merken</translation>
    </message>
    <message>
        <source>Reduce supply tile counts when patterns are held</source>
        <translation>Fliesenvorrat beim Merken von Mustern verringern</translation>
    </message>
    <message>
        <source>Click to display, Del to remove</source>
        <translation>Klicken zum Anzeigen, Entf zum Entfernen</translation>
    </message>
    <message>
        <source>Click &quot;Find Pattern&quot; button</source>
        <translation>Klicken Sie auf „Muster finden“</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Show  tile Ids </source>
        <translation>Fliesen-IDs zeigen</translation>
    </message>
    <message>
        <source>Show tick marks</source>
        <translation>Teilstriche zeigen</translation>
    </message>
    <message>
        <source>Show colors</source>
        <translation>Farben zeigen</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Tile an area  —  home page and user guide</source>
        <translation>Tile an area  —  Homepage und Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Open Tile Set</source>
        <translation>Fliesensatz öffnen</translation>
    </message>
    <message>
        <source>There are no held patterns to print.
Hold the patterns you want with &quot;Hold this pattern&quot; first.</source>
        <translation>Es gibt keine gemerkten Muster zum Drucken.
Merken Sie die gewünschten Muster zuerst mit „Muster merken“.</translation>
    </message>
    <message>
        <source>Tile an area</source>
        <translation>Tile an area</translation>
    </message>
    <message>
        <source>%1* — %2</source>
        <translation>%1* — %2</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Hold %1</source>
        <translation>%1 merken</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>%1 anzeigen</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>%1 löschen</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederherstellen: %1</translation>
    </message>
    <message>
        <source>Exported the pattern to %1</source>
        <translation>Muster nach %1 exportiert</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>This pattern does not cover the area, so it has not been held.
Only a pattern that covers every cell not left free can be held.</source>
        <translation>Dieses Muster bedeckt die Fläche nicht und wurde deshalb nicht gemerkt.
Nur ein Muster, das jede nicht ausgesparte Zelle bedeckt, kann gemerkt werden.</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Sent 1 page to %1</source>
        <translation>1 Seite an %1 gesendet</translation>
    </message>
    <message>
        <source>Sent %1 pages to %2</source>
        <translation>%1 Seiten an %2 gesendet</translation>
    </message>
    <message>
        <source>Tile files (*.til)</source>
        <translation>Fliesendateien (*.til)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Export Pattern</source>
        <translation>Muster exportieren</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>SVG drawing (*.svg)</source>
        <translation>SVG-Zeichnung (*.svg)</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;User Guide</source>
        <translation>&amp;Benutzerhandbuch</translation>
    </message>
    <message>
        <source>&amp;About Tile an area</source>
        <translation>&amp;Info über Tile an area</translation>
    </message>
    <message>
        <source>%1
Version %2

Covers an area exactly with rectangular tiles.

%3
%4</source>
        <translation>%1
Version %2

Belegt eine Fläche lückenlos mit rechteckigen Fliesen.

%3
%4</translation>
    </message>
    <message>
        <source>About Tile an area</source>
        <translation>Über Tile an area</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open Tile Set</source>
        <translation>Fliesensatz ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save </source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Export Pattern...</source>
        <translation>Muster &amp;exportieren...</translation>
    </message>
    <message>
        <source>Export Picture Si&amp;ze...</source>
        <translation>Export&amp;größe...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Druck&amp;vorschau</translation>
    </message>
    <message>
        <source>&amp;Print Saved Page(s)...</source>
        <translation>Gemerkte Muster &amp;drucken...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Set &amp;Max Run Time...</source>
        <translation>&amp;Maximale Laufzeit festlegen...</translation>
    </message>
    <message>
        <source>Print Page &amp;Layout...</source>
        <translation>Seiten&amp;layout für den Druck...</translation>
    </message>
    <message>
        <source>Longest straight &amp;joint: %1...</source>
        <translation>Längste durchgehende &amp;Fuge: %1...</translation>
    </message>
    <message>
        <source>Longest straight &amp;joint...</source>
        <translation>Längste durchgehende &amp;Fuge...</translation>
    </message>
    <message>
        <source>&amp;Random fill</source>
        <translation>&amp;Zufällige Füllung</translation>
    </message>
    <message>
        <source>&amp;Exhaustive search</source>
        <translation>&amp;Vollständige Suche</translation>
    </message>
    <message>
        <source>&amp;Go on with the exhaustive search when the random fill has not covered the area in a second</source>
        <translation>Vollständig &amp;weitersuchen, wenn die zufällige Füllung nach einer Sekunde nichts gefunden hat</translation>
    </message>
    <message>
        <source>Avoid &amp;four-corner joints</source>
        <translation>&amp;Kreuzfugen vermeiden</translation>
    </message>
    <message>
        <source>Search on all processor &amp;cores</source>
        <translation>Auf allen &amp;Prozessorkernen suchen</translation>
    </message>
    <message>
        <source>Cut &amp;tiles at the edges</source>
        <translation>Fliesen an den &amp;Rändern schneiden</translation>
    </message>
    <message>
        <source>at the &amp;right and bottom</source>
        <translation>&amp;rechts und unten</translation>
    </message>
    <message>
        <source>&amp;centred</source>
        <translation>&amp;mittig</translation>
    </message>
    <message>
        <source>Keep tiles of one si&amp;ze apart</source>
        <translation>Fliesen gleicher &amp;Größe nicht nebeneinander</translation>
    </message>
    <message>
        <source>Keep tiles of one t&amp;ype apart</source>
        <translation>Fliesen gleicher &amp;Sorte nicht nebeneinander</translation>
    </message>
    <message>
        <source>Cou&amp;nt the tilings</source>
        <translation>&amp;Anzahl der Belegungen zählen</translation>
    </message>
    <message>
        <source>&amp;Smallest cut piece: %1...</source>
        <translation>Kleinstes Schnitts&amp;tück: %1...</translation>
    </message>
    <message>
        <source>&amp;Smallest cut piece...</source>
        <translation>Kleinstes Schnitts&amp;tück...</translation>
    </message>
</context>
<context>
    <name>tilearea::THelpForm</name>
    <message>
        <source>Tile an area: user guide</source>
        <translation>Tile an area: Benutzerhandbuch</translation>
    </message>
    <message>
        <source>%1 could not be opened: no program to open it answered.</source>
        <translation>%1 konnte nicht geöffnet werden: Kein Programm zum Öffnen hat geantwortet.</translation>
    </message>
</context>
<context>
    <name>tilearea::TJointForm</name>
    <message>
        <source>Longest straight joint</source>
        <translation>Längste durchgehende Fuge</translation>
    </message>
    <message>
        <source>The longest straight joint cannot be negative.</source>
        <translation>Die längste durchgehende Fuge kann nicht negativ sein.</translation>
    </message>
    <message>
        <source>&amp;Longest straight joint in length units (0: no limit)</source>
        <translation>&amp;Längste durchgehende Fuge in Längeneinheiten (0: keine Grenze)</translation>
    </message>
</context>
<context>
    <name>tilearea::TLengthLimitForm</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>tilearea::TMaxRunForm</name>
    <message>
        <source>Set maximun run time</source>
        <translation>Maximale Laufzeit festlegen</translation>
    </message>
    <message>
        <source>&amp;min.</source>
        <translation>&amp;Min.</translation>
    </message>
    <message>
        <source>&amp;sec.</source>
        <translation>&amp;Sek.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>tilearea::TMinCutForm</name>
    <message>
        <source>Smallest cut piece</source>
        <translation>Kleinstes Schnittstück</translation>
    </message>
    <message>
        <source>&amp;Smallest piece of a tile cut at the edge, in length units (0: no limit)</source>
        <translation>&amp;Kleinstes Stück einer am Rand geschnittenen Fliese in Längeneinheiten (0: keine Grenze)</translation>
    </message>
    <message>
        <source>The smallest cut piece cannot be negative.</source>
        <translation>Das kleinste Schnittstück kann nicht negativ sein.</translation>
    </message>
</context>
<context>
    <name>tilearea::TPreviewForm</name>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>  &amp;Next Page  </source>
        <translation>  &amp;Nächste Seite  </translation>
    </message>
    <message>
        <source>  P&amp;rev Page  </source>
        <translation>  &amp;Vorige Seite  </translation>
    </message>
    <message>
        <source>   Change &amp;Layout   </source>
        <translation>   &amp;Layout ändern   </translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Ganze Seite</translation>
    </message>
    <message>
        <source>The whole page (%1)</source>
        <translation>Die ganze Seite (%1)</translation>
    </message>
    <message>
        <source>&amp;100 %</source>
        <translation>&amp;100 %</translation>
    </message>
    <message>
        <source>The page at the size it prints (%1)</source>
        <translation>Die Seite in der Größe, in der sie gedruckt wird (%1)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ve&amp;rgrößern</translation>
    </message>
    <message>
        <source>Zoom in (%1)</source>
        <translation>Vergrößern (%1)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>Zoom out (%1)</source>
        <translation>Verkleinern (%1)</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>tilearea::TPrintLayoutForm</name>
    <message>
        <source>Columns and rows must be at least 1.</source>
        <translation>Spalten und Zeilen müssen mindestens 1 sein.</translation>
    </message>
    <message>
        <source>Print Layout</source>
        <translation>Drucklayout</translation>
    </message>
    <message>
        <source>Col&amp;umns</source>
        <translation>&amp;Spalten</translation>
    </message>
    <message>
        <source>&amp;Rows</source>
        <translation>&amp;Zeilen</translation>
    </message>
    <message>
        <source>Ca&amp;ptions under the patterns</source>
        <translation>Muster &amp;beschriften</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>tilearea::TTileForm</name>
    <message>
        <source>Tile</source>
        <translation>Fliese</translation>
    </message>
    <message>
        <source>Choose Co&amp;lor</source>
        <translation>&amp;Farbe wählen</translation>
    </message>
    <message>
        <source>&amp;Id</source>
        <translation>&amp;ID</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>&amp;Höhe</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>&amp;Breite</translation>
    </message>
    <message>
        <source>How &amp;many?</source>
        <translation>&amp;Wie viele?</translation>
    </message>
</context>
<context>
    <name>tilearea::TTileGridModel</name>
    <message>
        <source>Id</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
</context>
<context>
    <name>tilearea::TUsageGrid</name>
    <message>
        <source>Used</source>
        <translation>Verlegt</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Rest</translation>
    </message>
    <message>
        <source>Tiles the pattern shown uses, and what the counts would keep</source>
        <translation>Fliesen, die das angezeigte Muster verwendet, und was vom Vorrat übrig bliebe</translation>
    </message>
    <message>
        <source>%1: %2 used; its count is not a number</source>
        <translation>%1: %2 verlegt; die Anzahl ist keine Zahl</translation>
    </message>
    <message>
        <source>%1: %2 used, taken out of the count already; %3 left</source>
        <translation>%1: %2 verlegt, bereits vom Vorrat abgezogen; %3 übrig</translation>
    </message>
    <message>
        <source>%1: %2 used, %3 of %4 left</source>
        <translation>%1: %2 verlegt, %3 von %4 übrig</translation>
    </message>
    <message>
        <source>%1 more tile types, %2 tiles used</source>
        <translation>%1 weitere Fliesentypen, %2 Fliesen verlegt</translation>
    </message>
    <message>
        <source>other</source>
        <translation>andere</translation>
    </message>
    <message>
        <source>%1 tiles whose Id is not in the table</source>
        <translation>%1 Fliesen, deren ID nicht in der Tabelle steht</translation>
    </message>
    <message>
        <source>, %1 short: the count is below zero, more tiles laid than there are</source>
        <translation>, %1 zu wenig: die Anzahl ist unter null, es liegen mehr Fliesen als vorhanden</translation>
    </message>
    <message>
        <source>%1 (%2 whole, %3 cut)</source>
        <translation>%1 (%2 ganz, %3 geschnitten)</translation>
    </message>
    <message>
        <source>cut off</source>
        <translation>Verschnitt</translation>
    </message>
    <message>
        <source>%1%</source>
        <comment>a share in whole percent</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 cut tiles; %2 of the tiles&apos; %3 is cut off (%4)</source>
        <translation>%1 geschnittene Fliesen; Verschnitt %2 von %3 Fliesenfläche (%4)</translation>
    </message>
</context>
</TS>
