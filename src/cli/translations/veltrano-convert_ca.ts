<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca" sourcelanguage="en">
<context>
    <name>VeltranoConvert</name>
    <message>
        <source>A read-along book (--format epub) is made in one run, without --part or --finish.</source>
        <translation>Un llibre de lectura acompanyada (--format epub) es fa en una sola execució, sense --part ni --finish.</translation>
    </message>
    <message>
        <source>Make every file again, even those an earlier run left whole and unchanged.</source>
        <translation>Torna a fer tots els fitxers, fins i tot els que una conversió anterior ha deixat sencers i sense canvis.</translation>
    </message>
    <message>
        <source>Kilobits per second of an M4B book, 16 to 320 (default 48).</source>
        <translation>Kilobits per segon d&apos;un llibre M4B, de 16 a 320 (per defecte 48).</translation>
    </message>
    <message>
        <source>Leave the volume as the voice gives it (by default every file is brought to -19 LUFS, with ReplayGain or R128 tags).</source>
        <translation>Deixa el volum com el dona la veu (per defecte cada fitxer es porta a -19 LUFS, amb etiquetes ReplayGain o R128).</translation>
    </message>
    <message>
        <source>Numbered files start without the spoken &quot;Name. N.&quot;.</source>
        <translation>Els fitxers numerats comencen sense el &quot;Nom. N.&quot; dit.</translation>
    </message>
    <message>
        <source>--bitrate takes a whole number of kilobits per second from 16 to 320, not &quot;%1&quot;.</source>
        <translation>--bitrate admet un nombre enter de kilobits per segon de 16 a 320, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Write WAV files instead of MP3.</source>
        <translation>Escriu fitxers WAV en lloc de MP3.</translation>
    </message>
    <message>
        <source>One file for the whole text, without numbers.</source>
        <translation>Un sol fitxer per a tot el text, sense números.</translation>
    </message>
    <message>
        <source>&quot;chapters&quot;: every chapter of the book starts a new file (a long chapter is still cut into pieces of about 10,000 characters; --single wins over this).</source>
        <translation>«chapters»: cada capítol del llibre comença un fitxer nou (un capítol llarg encara es talla en trossos d&apos;uns 10.000 caràcters; --single té preferència).</translation>
    </message>
    <message>
        <source>Subtitles beside every audio file, of the same name: any of srt, vtt (WebVTT) and lrc (lyrics, with a time per word for eSpeak NG voices), comma-separated. One cue per sentence, timed where the voice says it, showing the text as written.</source>
        <translation>Subtítols al costat de cada fitxer d&apos;àudio, amb el mateix nom: srt, vtt (WebVTT) o lrc (lletres, amb el temps de cada paraula per a les veus d&apos;eSpeak NG), separats per comes. Una indicació per frase, en el moment en què la veu la diu, amb el text tal com està escrit.</translation>
    </message>
    <message>
        <source>--subtitles takes srt, vtt or lrc, comma-separated, not &quot;%1&quot;.</source>
        <translation>--subtitles admet srt, vtt o lrc, separats per comes, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--split takes &quot;chapters&quot;, not &quot;%1&quot;.</source>
        <translation>--split només admet &quot;chapters&quot;, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</source>
        <translation>Carpeta on es crea la carpeta de sortida (per defecte: la carpeta del fitxer; la carpeta actual per a l&apos;entrada estàndard).</translation>
    </message>
    <message>
        <source>Speed from -10 to 10 (0 is normal).</source>
        <translation>Velocitat de -10 a 10 (0 és la normal).</translation>
    </message>
    <message>
        <source>Silence added between two sentences of a paragraph, in milliseconds (0 to 10000; 0 adds none).</source>
        <translation>Silenci afegit entre dues frases d&apos;un paràgraf, en mil·lisegons (de 0 a 10000; 0 no n&apos;afegeix).</translation>
    </message>
    <message>
        <source>Silence added where a line break parts two sentences, in milliseconds.</source>
        <translation>Silenci afegit on un salt de línia separa dues frases, en mil·lisegons.</translation>
    </message>
    <message>
        <source>Silence added before a chapter, in milliseconds (a heading starts one in a text without chapters).</source>
        <translation>Silenci afegit abans d&apos;un capítol, en mil·lisegons (en un text sense capítols, un títol en comença un).</translation>
    </message>
    <message>
        <source>Silence added after a heading (a line of up to 80 characters that does not end with . ! ? : ; or , and is followed by text), in milliseconds. Without these options, the pauses chosen last in the window are used.</source>
        <translation>Silenci afegit després d&apos;un títol (una línia de fins a 80 caràcters que no acaba en . ! ? : ; o , i va seguida de text), en mil·lisegons. Sense aquestes opcions, s&apos;usen les pauses triades per última vegada a la finestra.</translation>
    </message>
    <message>
        <source>--%1 takes a whole number of milliseconds from 0 to 10000, not &quot;%2&quot;.</source>
        <translation>--%1 admet un nombre enter de mil·lisegons de 0 a 10000, no &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>List the voices (id, language, description; tab-separated) and exit.</source>
        <translation>Llista les veus (identificador, llengua, descripció; separats per tabuladors) i surt.</translation>
    </message>
    <message>
        <source>Speak nothing; print one line per output file: its path, the offset of its first character in the cleaned text and its length in characters (tab-separated).</source>
        <translation>No diu res; escriu una línia per fitxer de sortida: el camí, la posició del primer caràcter al text net i la llargada en caràcters (separats per tabuladors).</translation>
    </message>
    <message>
        <source>--rate takes a whole number from -10 to 10, not &quot;%1&quot;.</source>
        <translation>--rate vol un nombre enter de -10 a 10, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>no input file given (see --help).</source>
        <translation>no s&apos;ha indicat cap fitxer d&apos;entrada (vegeu --help).</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>No es pot obrir el fitxer %1</translation>
    </message>
    <message>
        <source>Cannot open file -</source>
        <translation>No es pot obrir el fitxer -</translation>
    </message>
    <message>
        <source>no voice &quot;%1&quot; (see --list-voices).</source>
        <translation>no hi ha cap veu &quot;%1&quot; (vegeu --list-voices).</translation>
    </message>
    <message>
        <source>ignoring the stored speed: %1</source>
        <translation>no es fa cas de la velocitat desada: %1</translation>
    </message>
    <message>
        <source>not enough memory for this text; nothing more was done.</source>
        <translation>no hi ha prou memòria per a aquest text; no s&apos;ha fet res més.</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>no s&apos;ha pogut escriure a la sortida estàndard: %1</translation>
    </message>
    <message>
        <source>Converts a document (EPUB, ODT, DOCX, HTML, PDF or plain text) to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</source>
        <translation>Converteix un document (EPUB, ODT, DOCX, HTML, PDF o text pla) en fitxers MP3 (o WAV) parlats d&apos;uns 10.000 caràcters cadascun, en una carpeta amb el nom del llibre.</translation>
    </message>
    <message>
        <source>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name, empty text)
  2  the input could not be read, is damaged or encrypted, is too large or is not text
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</source>
        <translation>Codis de sortida:
  0  tots els fitxers escrits
  1  error d&apos;ús (opció desconeguda, valor o nom incorrecte, text buit)
  2  no s&apos;ha pogut llegir l&apos;entrada, està malmesa o xifrada, és massa gran o no és text
  3  tots els fitxers escrits, però alguns trossos no tenen MP3 (es conserva el WAV)
  4  error de veu o de sortida (es conserven els fitxers acabats abans)
</translation>
    </message>
    <message>
        <source>Name of the output folder and files (default: the document&apos;s title, else the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</source>
        <translation>Nom de la carpeta i dels fitxers de sortida (per defecte: el títol del document, o si no el nom del fitxer sense extensió; &quot;sensenom&quot; per a l&apos;entrada estàndard).</translation>
    </message>
    <message>
        <source>When the output folder holds another book&apos;s audio, or files not made for this text under the names to write, move them to the trash and convert (without it the run stops and touches nothing).</source>
        <translation>Si la carpeta de sortida conté l&apos;àudio d&apos;un altre llibre, o fitxers que no s&apos;han fet per a aquest text amb els noms que s&apos;han d&apos;escriure, els mou a la paperera i converteix (sense aquesta opció, s&apos;atura sense tocar res).</translation>
    </message>
    <message>
        <source>--notes takes &quot;end&quot; or &quot;skip&quot;, not &quot;%1&quot;.</source>
        <translation>--notes només admet &quot;end&quot; o &quot;skip&quot;, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>A document&apos;s footnotes and endnotes: &quot;end&quot; reads each at the end of its chapter, introduced by its number (the default); &quot;skip&quot; leaves them out. Their calls are never read inside the text.</source>
        <translation>Les notes al peu i les notes finals d&apos;un document: &quot;end&quot; llegeix cadascuna al final del seu capítol, precedida del seu número (per omissió); &quot;skip&quot; les omet. Les crides a les notes no es llegeixen mai dins del text.</translation>
    </message>
    <message>
        <source>Voice, by description or id as --list-voices shows them, or a language code (ca, es, en-gb) for the first voice of that language. Without it, a document that declares its language is read by a voice of that language (the one chosen last in the window when it speaks it).</source>
        <translation>Veu, per la descripció o l&apos;identificador que mostra --list-voices, o un codi de llengua (ca, es, en-gb) per a la primera veu d&apos;aquesta llengua. Sense aquesta opció, un document que declara la seva llengua el llegeix una veu d&apos;aquesta llengua (l&apos;última triada a la finestra si la parla).</translation>
    </message>
    <message>
        <source>Pronunciation rules file to apply as well (may be given more than once): one rule a line, match&lt;TAB&gt;replacement[&lt;TAB&gt;options[&lt;TAB&gt;language]]. The rules of $XDG_CONFIG_HOME/veltrano/pronunciation.tsv come first, then these, then the program&apos;s own for the voice&apos;s language.</source>
        <translation>Fitxer de regles de pronunciació que també s&apos;aplica (es pot donar més d&apos;un cop): una regla per línia, text&lt;TAB&gt;substitució[&lt;TAB&gt;opcions[&lt;TAB&gt;llengua]]. Primer van les regles de $XDG_CONFIG_HOME/veltrano/pronunciation.tsv, després aquestes i després les del programa per a la llengua de la veu.</translation>
    </message>
    <message>
        <source>Leave out the program&apos;s own pronunciation rules (the abbreviations said in full).</source>
        <translation>Deixa de banda les regles de pronunciació del programa (les abreviatures dites senceres).</translation>
    </message>
    <message>
        <source>  5  --finish: some pieces of the book are not there yet
With several books, the exit code is the worst of theirs (a stop signal, then 4, 2, 1, 5, 3).
</source>
        <translation>  5  --finish: encara hi falten peces del llibre
Amb diversos llibres, el codi de sortida és el pitjor dels seus (un senyal d&apos;aturada, després 4, 2, 1, 5, 3).
</translation>
    </message>
    <message>
        <source>With several books: how many are converted at once (default and most: one per processor this program may use).</source>
        <translation>Amb diversos llibres: quants se&apos;n converteixen alhora (per defecte i com a màxim: un per processador que aquest programa pot fer servir).</translation>
    </message>
    <message>
        <source>Speak and encode only the K-th of N equal slices of the book&apos;s pieces, into the book&apos;s folder, which other runs (on other machines too) may fill at the same time. --finish then completes the book.</source>
        <translation>Diu i codifica només la K-èsima de N parts iguals de les peces del llibre, a la carpeta del llibre, que altres execucions (també en altres màquines) poden omplir alhora. Després --finish completa el llibre.</translation>
    </message>
    <message>
        <source>Speak nothing: once every piece of the book is in its folder (made by --part runs), write what needs the whole book (playlist, track totals, the one file); otherwise name the missing pieces and exit with code 5.</source>
        <translation>No diu res: quan totes les peces del llibre són a la seva carpeta (fetes amb --part), escriu el que necessita el llibre sencer (llista de reproducció, total de pistes, el fitxer únic); si no, diu quines peces falten i surt amb el codi 5.</translation>
    </message>
    <message>
        <source>Document to convert (EPUB, ODT, DOCX, HTML, PDF or plain text), or - for standard input (plain text). Several documents are converted each into its own folder.</source>
        <translation>Document per convertir (EPUB, ODT, DOCX, HTML, PDF o text pla), o - per a l&apos;entrada estàndard (text pla). Diversos documents es converteixen cadascun a la seva carpeta.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 1 up, not &quot;%1&quot;.</source>
        <translation>--jobs admet un nombre enter a partir d&apos;1, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--part takes K/N, two whole numbers with 1 &lt;= K &lt;= N, not &quot;%1&quot;.</source>
        <translation>--part admet K/N, dos nombres enters amb 1 &lt;= K &lt;= N, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--part and --finish are separate runs.</source>
        <translation>--part i --finish són execucions separades.</translation>
    </message>
    <message>
        <source>%1 takes a single book, not several.</source>
        <translation>%1 admet un sol llibre, no diversos.</translation>
    </message>
    <message>
        <source>standard input (-) can only be converted alone.</source>
        <translation>l&apos;entrada estàndard (-) només es pot convertir sola.</translation>
    </message>
    <message>
        <source>%1 is given twice; each book is converted once.</source>
        <translation>%1 s&apos;ha donat dues vegades; cada llibre es converteix una sola vegada.</translation>
    </message>
    <message>
        <source>cannot create the folder %1.</source>
        <translation>no s&apos;ha pogut crear la carpeta %1.</translation>
    </message>
    <message>
        <source>the folder %1 holds files not made for this book (%2); nothing was written. Give --replace to move them to the trash and convert.</source>
        <translation>la carpeta %1 conté fitxers que no s&apos;han fet per a aquest llibre (%2); no s&apos;ha escrit res. Doneu --replace per moure&apos;ls a la paperera i convertir.</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 o %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>«%1»: %2</translation>
    </message>
    <message>
        <source>The kind of output: %1.</source>
        <translation>El tipus de sortida: %1.</translation>
    </message>
    <message>
        <source>Put the book into a library as audiobook servers read it: DIR/Author/Series/Title/ (DIR/Author/Title/ without a series; &quot;Unknown author&quot; when the document names nobody), with metadata.opf, desc.txt, reader.txt and cover.jpg beside the audio. Not with --output-dir.</source>
        <translation>Posa el llibre en una biblioteca tal com la llegeixen els servidors d&apos;audiollibres: DIR/Autor/Sèrie/Títol/ (DIR/Autor/Títol/ sense sèrie; &quot;Unknown author&quot; quan el document no diu qui l&apos;ha escrit), amb metadata.opf, desc.txt, reader.txt i cover.jpg al costat de l&apos;àudio. No amb --output-dir.</translation>
    </message>
    <message>
        <source>Watch the folder INBOX and convert each book that appears there, once it has stopped growing, into the --library (which it needs), --jobs at a time; a book converted goes to INBOX/done/, one that failed to INBOX/failed/, each with its log beside it. Runs until a stop signal, which ends it after the current pieces.</source>
        <translation>Vigila la carpeta INBOX i converteix a la --library (que cal donar) cada llibre que hi aparegui, un cop ha deixat de créixer, --jobs alhora; un llibre convertit va a INBOX/done/, un que ha fallat a INBOX/failed/, cadascun amb el seu registre al costat. Continua fins que rep un senyal d&apos;aturada, que l&apos;acaba després dels trossos en curs.</translation>
    </message>
    <message>
        <source>--watch takes its books from its folder, not from the command line.</source>
        <translation>--watch pren els llibres de la seva carpeta, no de la línia d&apos;ordres.</translation>
    </message>
    <message>
        <source>--watch needs --library DIR.</source>
        <translation>--watch necessita --library DIR.</translation>
    </message>
    <message>
        <source>--watch takes no --name, --part, --finish or --plan: each book is its own.</source>
        <translation>--watch no admet --name, --part, --finish ni --plan: cada llibre és el seu.</translation>
    </message>
    <message>
        <source>--library and --output-dir both choose where the book goes: give one of them.</source>
        <translation>--library i --output-dir trien tots dos on va el llibre: doneu-ne només un.</translation>
    </message>
    <message>
        <source>--library takes a document, not standard input.</source>
        <translation>--library vol un document, no l&apos;entrada estàndard.</translation>
    </message>
    <message>
        <source>--format takes %1, not &quot;%2&quot;.</source>
        <translation>--format admet %1, no &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>cannot watch %1: it is not a folder this user can write in.</source>
        <translation>no es pot vigilar %1: no és una carpeta on aquest usuari pugui escriure.</translation>
    </message>
    <message>
        <source>exit code %1</source>
        <translation>codi de sortida %1</translation>
    </message>
    <message>
        <source>cannot move %1 to %2.</source>
        <translation>no s&apos;ha pogut moure %1 a %2.</translation>
    </message>
    <message>
        <source>%1: converted into %2</source>
        <translation>%1: convertit a %2</translation>
    </message>
    <message>
        <source>%1: failed (exit code %2)</source>
        <translation>%1: ha fallat (codi de sortida %2)</translation>
    </message>
    <message>
        <source>watching %1</source>
        <translation>vigilant %1</translation>
    </message>
    <message>
        <source>List the book&apos;s chapters (number, kind, characters, title; tab-separated) and exit. The kind is what the document marks a chapter as: &quot;chapter&quot;, or front and back matter such as &quot;titlepage&quot;, &quot;copyright-page&quot;, &quot;toc&quot; or &quot;index&quot;.</source>
        <translation>Mostra els capítols del llibre (número, tipus, caràcters, títol; separats per tabuladors) i surt. El tipus és el que el document diu que és el capítol: &quot;chapter&quot;, o preliminars i annexos com &quot;titlepage&quot;, &quot;copyright-page&quot;, &quot;toc&quot; o &quot;index&quot;.</translation>
    </message>
    <message>
        <source>Convert only these chapters, numbered as --list-chapters shows them: numbers and ranges, comma-separated (3-12,15; 5- runs to the last). The text before the first chapter is left out too.</source>
        <translation>Converteix només aquests capítols, numerats com els mostra --list-chapters: números i intervals separats per comes (3-12,15; 5- arriba fins a l&apos;últim). El text d&apos;abans del primer capítol també es deixa.</translation>
    </message>
    <message>
        <source>Leave out these chapters (numbers and ranges, as for --chapters).</source>
        <translation>Deixa aquests capítols (números i intervals, com a --chapters).</translation>
    </message>
    <message>
        <source>Leave out what the document marks as front or back matter: cover, title and copyright pages, dedication, acknowledgements, table of contents, index, bibliography, glossary, colophon, notes. A preface, prologue, epilogue or appendix is kept.</source>
        <translation>Deixa el que el document marca com a preliminars o annexos: coberta, portada i pàgina de crèdits, dedicatòria, agraïments, taula de continguts, índex, bibliografia, glossari, colofó, notes. Un prefaci, un pròleg, un epíleg o un apèndix es mantenen.</translation>
    </message>
    <message>
        <source>Speak nothing; print the words the voice may say wrongly, most frequent first (word, count, kind, first context; tab-separated): words the language&apos;s dictionary does not know (unknown), acronyms (capitals), words of letters and digits (letters-digits), numerals and symbols said as written. Words a pronunciation rule covers are not listed.</source>
        <translation>No diu res; mostra les paraules que la veu pot dir malament, primer les més freqüents (paraula, vegades, tipus, primer context; separats per tabuladors): paraules que el diccionari de la llengua no coneix (unknown), sigles (capitals), paraules de lletres i xifres (letters-digits), nombres i símbols dits tal com s&apos;escriuen. No hi surten les paraules que cobreix una regla de pronunciació.</translation>
    </message>
    <message>
        <source>no dictionary of the language &quot;%1&quot; is installed: words it does not know are not listed.</source>
        <translation>no hi ha cap diccionari instal·lat de la llengua &quot;%1&quot;: no es mostren les paraules que no coneix.</translation>
    </message>
    <message>
        <source>no dialogue voice &quot;%1&quot; (see --list-voices).</source>
        <translation>no hi ha cap veu «%1» per als diàlegs (vegeu --list-voices).</translation>
    </message>
    <message>
        <source>Voice for the characters&apos; words, taken as --voice takes one: a paragraph that opens with a dash (Catalan and Spanish; the narrator&apos;s incises between dashes excepted) and what stands in quotes (« » and “ ” in Catalan and Spanish, “ ” and &quot; &quot; in English). It must be of the main voice&apos;s engine.</source>
        <translation>Veu per a les paraules dels personatges, indicada com a --voice: un paràgraf que comença amb un guió (en català i castellà; llevat dels incisos del narrador entre guions) i el que va entre cometes (« » i “ ” en català i castellà, “ ” i &quot; &quot; en anglès). Ha de ser del mateix motor que la veu principal.</translation>
    </message>
    <message>
        <source>Read the passages a book marks in another language with the main voice too (by default a voice of their language reads them).</source>
        <translation>Llegeix també amb la veu principal els passatges que un llibre marca en un altre idioma (per defecte els llegeix una veu del seu idioma).</translation>
    </message>
</context>
</TS>
