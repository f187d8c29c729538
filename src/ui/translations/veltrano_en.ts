<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ca">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Crèdits de Veltrano</source>
        <translation>Veltrano credits</translation>
    </message>
    <message>
        <source>Sóc el Pallasso Trovi :)</source>
        <translation>I am Trovi the Clown :)</translation>
    </message>
    <message>
        <source>Veltrano</source>
        <translation>Veltrano</translation>
    </message>
    <message>
        <source>Versió 15 - 26/01/2007</source>
        <translation>Version 15 - 26/01/2007</translation>
    </message>
    <message>
        <source>Les victòries no venen només dels èxits aconseguits, sinó, i sobretot, de les dificultats superades</source>
        <translation>Victories come not only from the successes achieved but, above all, from the difficulties overcome</translation>
    </message>
    <message>
        <source>D&apos;acord</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Documents</source>
        <translation>&amp;Documents</translation>
    </message>
    <message>
        <source>Fitxers &amp;recents</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>&amp;Obrir...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Tria el mo&amp;tor de veu:</source>
        <translation>Choose the &amp;voice:</translation>
    </message>
    <message>
        <source>Veloc&amp;itat de lectura:</source>
        <translation>Readin&amp;g speed:</translation>
    </message>
    <message>
        <source>Nom dels &amp;fitxers de veu:</source>
        <translation>&amp;Name of the voice files:</translation>
    </message>
    <message>
        <source>Motor de veu</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>La veu que llegeix el text i el converteix en fitxers d&apos;àudio</source>
        <translation>The voice that reads the text and converts it into audio files</translation>
    </message>
    <message>
        <source>Velocitat de lectura</source>
        <translation>Reading speed</translation>
    </message>
    <message>
        <source>De -10, el més lent, a 10, el més ràpid</source>
        <translation>From -10, the slowest, to 10, the fastest</translation>
    </message>
    <message>
        <source>Velocitat actual</source>
        <translation>Current speed</translation>
    </message>
    <message>
        <source>Nom dels fitxers de veu</source>
        <translation>Name of the voice files</translation>
    </message>
    <message>
        <source>Nom de la carpeta i dels fitxers que fa la conversió</source>
        <translation>Name of the folder and of the files the conversion makes</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>El text que es llegeix o es converteix en fitxers d&apos;àudio</source>
        <translation>The text that is read aloud or converted into audio files</translation>
    </message>
    <message>
        <source>O&amp;brir. Alt B</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Obrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Carrega un fitxer de text al quadre de text</source>
        <translation>Loads a text file into the text box</translation>
    </message>
    <message>
        <source>&amp;Llegir. Alt L</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>Llegir</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Llegeix en veu alta el quadre de text</source>
        <translation>Reads the text box aloud</translation>
    </message>
    <message>
        <source>&amp;Parar. Alt P</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Para la lectura</source>
        <translation>Stops the reading</translation>
    </message>
    <message>
        <source>A &amp;wav. Alt w</source>
        <translation>To &amp;WAV</translation>
    </message>
    <message>
        <source>A wav</source>
        <translation>To WAV</translation>
    </message>
    <message>
        <source>Converteix el text en fitxers WAV</source>
        <translation>Converts the text into WAV files</translation>
    </message>
    <message>
        <source>A &amp;EPUB. Alt E</source>
        <translation>To &amp;EPUB</translation>
    </message>
    <message>
        <source>A EPUB</source>
        <translation>To EPUB</translation>
    </message>
    <message>
        <source>Converteix el text en un llibre EPUB que la veu llegeix frase per frase</source>
        <translation>Converts the text into an EPUB book that the voice reads sentence by sentence</translation>
    </message>
    <message>
        <source>A &amp;MP3. Alt 3</source>
        <translation>To &amp;MP3</translation>
    </message>
    <message>
        <source>A MP3</source>
        <translation>To MP3</translation>
    </message>
    <message>
        <source>Converteix el text en fitxers MP3</source>
        <translation>Converts the text into MP3 files</translation>
    </message>
    <message>
        <source>A M&amp;4B. Alt 4</source>
        <translation>To M&amp;4B</translation>
    </message>
    <message>
        <source>A M4B</source>
        <translation>To M4B</translation>
    </message>
    <message>
        <source>Converteix el text en un sol fitxer d&apos;audiollibre M4B, amb capítols i portada</source>
        <translation>Converts the text into one M4B audiobook file, with chapters and cover</translation>
    </message>
    <message>
        <source>&amp;Crèdits. Alt C</source>
        <translation>&amp;Credits</translation>
    </message>
    <message>
        <source>Crèdits</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Mostra els crèdits del programa</source>
        <translation>Shows the program&apos;s credits</translation>
    </message>
    <message>
        <source>&amp;Sortir. Alt S</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Sortir</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Surt del programa</source>
        <translation>Leaves the program</translation>
    </message>
    <message>
        <source>Lle&amp;ngua</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Velocitat de lectura</source>
        <translation>Reading &amp;speed</translation>
    </message>
    <message>
        <source>&amp;Opcions</source>
        <translation>O&amp;ptions</translation>
    </message>
    <message>
        <source>Més ràpid</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>Més lent</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>Només un únic fitxer wav o mp3</source>
        <translation>Only one single WAV or MP3 file</translation>
    </message>
    <message>
        <source>&amp;Subtítols</source>
        <translation>&amp;Subtitles</translation>
    </message>
    <message>
        <source>Un fitxer per capítol</source>
        <translation>One file per chapter</translation>
    </message>
    <message>
        <source>Sense capçalera parlada</source>
        <translation>No spoken header</translation>
    </message>
    <message>
        <source>&amp;Pronunciació...</source>
        <translation>&amp;Pronunciation...</translation>
    </message>
    <message>
        <source>P&amp;auses...</source>
        <translation>P&amp;auses...</translation>
    </message>
    <message>
        <source>Lect&amp;ura</source>
        <translation>Re&amp;ading</translation>
    </message>
    <message>
        <source>&amp;Llegir</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>Pa&amp;usa</source>
        <translation>Pa&amp;use</translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Frase &amp;anterior</source>
        <translation>&amp;Previous sentence</translation>
    </message>
    <message>
        <source>Frase &amp;següent</source>
        <translation>&amp;Next sentence</translation>
    </message>
    <message>
        <source>Paràgraf an&amp;terior</source>
        <translation>Previous p&amp;aragraph</translation>
    </message>
    <message>
        <source>Paràgraf següe&amp;nt</source>
        <translation>Next paragrap&amp;h</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Veltrano -  Treballant</source>
        <translation>Veltrano -  Working</translation>
    </message>
    <message>
        <source>Progrés de la conversió</source>
        <translation>Conversion progress</translation>
    </message>
    <message>
        <source>Cancel·la</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PronunciationDialog</name>
    <message>
        <source>Pronunciació</source>
        <translation>Pronunciation</translation>
    </message>
    <message>
        <source>Com s&apos;han de dir les paraules i abreviatures del text. Les teves regles s&apos;apliquen abans que les del programa.</source>
        <translation>How the text&apos;s words and abbreviations are to be said. Your rules apply before the program&apos;s own.</translation>
    </message>
    <message>
        <source>Es diu</source>
        <translation>Say as</translation>
    </message>
    <message>
        <source>Paraula sencera</source>
        <translation>Whole word</translation>
    </message>
    <message>
        <source>Expressió regular</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>Llengua</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Afegeix</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Esborra</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>E&amp;scolta</source>
        <translation>&amp;Listen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Ús: veltrano [OPCIÓ] [FITXER]
Llegeix textos en veu alta i els converteix en fitxers d&apos;àudio WAV o MP3.

Opcions:
  -h, --help     mostra aquesta ajuda i surt
  -v, --version  mostra la versió del programa i surt
  --             el que segueix és el fitxer, encara que comenci per «-»

Sense FITXER s&apos;obre la finestra principal. Un fitxer .veltrano es converteix
en fitxers MP3 dins d&apos;una carpeta amb el seu nom, al costat del fitxer, sense
cap pregunta, i el programa acaba quan la conversió ha acabat. Qualsevol altre
document (EPUB, ODT, DOCX, HTML, PDF o text) s&apos;obre a la finestra, com amb el
botó Obrir. Si el programa ja és obert, el fitxer passa a la còpia oberta.

Per convertir sense finestra: veltrano-convert (vegeu «man veltrano-convert»).
</source>
        <translation>Usage: veltrano [OPTION] [FILE]
Reads texts aloud and turns them into WAV or MP3 audio files.

Options:
  -h, --help     show this help and exit
  -v, --version  show the program&apos;s version and exit
  --             what follows is the file, even if it starts with &quot;-&quot;

Without FILE the main window opens. A .veltrano file is converted to MP3 files
in a folder named after it, beside the file, without any question, and the
program ends when the conversion is over. Any other document (EPUB, ODT, DOCX,
HTML, PDF or text) opens in the window, as with the Open button. If the
program is already running, the file goes to the running copy.

To convert without a window: veltrano-convert (see &quot;man veltrano-convert&quot;).
</translation>
    </message>
    <message>
        <source>Veltrano ja és en marxa i no ha pres el fitxer %1: %2</source>
        <translation>Veltrano is already running and did not take the file %1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::AccessibleTexts</name>
    <message>
        <source>%1 suggestions</source>
        <translation>%1 suggestions</translation>
    </message>
    <message>
        <source>checked</source>
        <translation>checked</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>New rule %1 of %2: %3</source>
        <translation>New rule %1 of %2: %3</translation>
    </message>
    <message>
        <source>Throw away the changes to the pronunciation rules?</source>
        <translation>Throw away the changes to the pronunciation rules?</translation>
    </message>
</context>
<context>
    <name>veltrano::ConversionQueue</name>
    <message>
        <source>%1: no s&apos;ha convertit: %2</source>
        <translation>%1: not converted: %2</translation>
    </message>
    <message>
        <source>%1: convertit a %2, però hi ha peces sense MP3</source>
        <translation>%1: converted into %2, but some pieces have no MP3</translation>
    </message>
    <message>
        <source>%1: cancel·lat</source>
        <translation>%1: cancelled</translation>
    </message>
    <message numerus="yes">
        <source>%1: convertit a %2, %n fitxer(s)</source>
        <translation>
            <numerusform>%1: converted into %2, %n file</numerusform>
            <numerusform>%1: converted into %2, %n files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>veltrano::DocumentOpener</name>
    <message>
        <source>Llibres EPUB (*.epub)</source>
        <translation>EPUB books (*.epub)</translation>
    </message>
    <message>
        <source>Documents de text d&apos;OpenDocument (*.odt)</source>
        <translation>OpenDocument text documents (*.odt)</translation>
    </message>
    <message>
        <source>Documents de Word (*.docx)</source>
        <translation>Word documents (*.docx)</translation>
    </message>
    <message>
        <source>Pàgines web (*.html *.htm *.xhtml)</source>
        <translation>Web pages (*.html *.htm *.xhtml)</translation>
    </message>
    <message>
        <source>Documents PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Fitxers de text (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Textos de Veltrano (*.veltrano)</source>
        <translation>Veltrano texts (*.veltrano)</translation>
    </message>
    <message>
        <source>Tots els documents (%1)</source>
        <translation>All documents (%1)</translation>
    </message>
    <message>
        <source>Tots els fitxers (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>El fitxer %1 és massa gran per a la memòria d&apos;aquest ordinador. No s&apos;ha carregat.</source>
        <translation>The file %1 is too large for this computer&apos;s memory. It was not loaded.</translation>
    </message>
    <message>
        <source>El fitxer %1 no sembla un text: té caràcters nuls o és gairebé tot caràcters de control. Si el carregues, es llegirà com a soroll.

El vols carregar igualment?</source>
        <translation>The file %1 does not look like text: it holds NUL characters or is almost all control characters. Loaded, it would be read as noise.

Load it anyway?</translation>
    </message>
    <message>
        <source>El fitxer %1 no és un text: té caràcters nuls o és gairebé tot caràcters de control. No s&apos;ha convertit res.</source>
        <translation>The file %1 is not text: it holds NUL characters or is almost all control characters. Nothing was converted.</translation>
    </message>
    <message>
        <source>no és un text (té caràcters nuls o és gairebé tot caràcters de control)</source>
        <translation>it is not a text (it holds NUL characters or is mostly control characters)</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>&amp;Continua</source>
        <translation>&amp;Continue</translation>
    </message>
    <message>
        <source>Pa&amp;usa</source>
        <translation>Pa&amp;use</translation>
    </message>
    <message>
        <source>Conversió de fitxers acabada. He trigat: %1 segons</source>
        <translation>File conversion finished. Time taken: %1 seconds</translation>
    </message>
    <message>
        <source>El document és en «%1»: el llegeix la veu %2.</source>
        <translation>The document is in “%1”: the voice %2 reads it.</translation>
    </message>
    <message>
        <source>El document és en «%1», però no hi ha cap veu instal·lada d&apos;aquesta llengua: llegeix %2.</source>
        <translation>The document is in “%1”, but no installed voice speaks that language: %2 reads it.</translation>
    </message>
    <message>
        <source>Obre la carpeta</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Carpeta: %1
Fitxers: %2
Durada total: %3</source>
        <translation>Folder: %1
Files: %2
Total playing time: %3</translation>
    </message>
    <message>
        <source>Conversió cancel·lada. Fitxers escrits: %1.
Carpeta: %2</source>
        <translation>Conversion cancelled. Files written: %1.
Folder: %2</translation>
    </message>
    <message>
        <source>Llibres de la cua:</source>
        <translation>Books of the queue:</translation>
    </message>
    <message>
        <source>El text és buit: no hi ha res per convertir.</source>
        <translation>The text is empty: nothing to convert.</translation>
    </message>
</context>
<context>
    <name>veltrano::PausesDialog</name>
    <message>
        <source>Pauses</source>
        <translation>Pauses</translation>
    </message>
    <message>
        <source>Silenci afegit abans de cada frase, en mil·lisegons, segons el que la separa de l&apos;anterior, a més de la pausa pròpia de la veu després de cada frase. 0 no n&apos;afegeix.</source>
        <translation>Silence added before each sentence, in milliseconds, by what parts it from the one before, on top of the voice&apos;s own pause after every sentence. 0 adds none.</translation>
    </message>
    <message>
        <source>Entre &amp;frases d&apos;un paràgraf:</source>
        <translation>Between &amp;sentences of a paragraph:</translation>
    </message>
    <message>
        <source>Entre &amp;paràgrafs:</source>
        <translation>Between &amp;paragraphs:</translation>
    </message>
    <message>
        <source>Abans d&apos;un &amp;capítol:</source>
        <translation>Before a &amp;chapter:</translation>
    </message>
    <message>
        <source>Després d&apos;un &amp;títol:</source>
        <translation>After a &amp;heading:</translation>
    </message>
</context>
<context>
    <name>veltrano::ProgressWindow</name>
    <message>
        <source>S&apos;està cancel·lant…</source>
        <translation>Cancelling…</translation>
    </message>
    <message>
        <source>La conversió ha acabat.</source>
        <translation>The conversion is over.</translation>
    </message>
    <message>
        <source>En espera: %1</source>
        <translation>Waiting: %1</translation>
    </message>
    <message>
        <source>S&apos;està escrivint: %1</source>
        <translation>Writing: %1</translation>
    </message>
    <message>
        <source>%1% fet</source>
        <translation>%1% done</translation>
    </message>
    <message>
        <source>, en queden uns %1</source>
        <translation>, about %1 left</translation>
    </message>
    <message>
        <source>Temps: %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>Peça %1 de %2</source>
        <translation>Piece %1 of %2</translation>
    </message>
    <message>
        <source>Darrer pas: muntant el llibre (peça %1 de %2)</source>
        <translation>Last step: assembling the book (piece %1 of %2)</translation>
    </message>
    <message>
        <source>Convertint «%1»</source>
        <translation>Converting “%1”</translation>
    </message>
    <message>
        <source>Fets:</source>
        <translation>Done:</translation>
    </message>
</context>
<context>
    <name>veltrano::PronunciationDialog</name>
    <message>
        <source>Totes</source>
        <translation>All</translation>
    </message>
    <message>
        <source>La regla %1 té un tabulador o un salt de línia; treu-lo abans de desar.</source>
        <translation>Rule %1 holds a tab or a line break; take it out before saving.</translation>
    </message>
    <message>
        <source>La regla %1 no es pot desar: %2.</source>
        <translation>Rule %1 cannot be saved: %2.</translation>
    </message>
    <message>
        <source>No s&apos;han pogut desar les regles de pronunciació a %1: %2</source>
        <translation>Could not save the pronunciation rules to %1: %2</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut crear la carpeta %1</source>
        <translation>the folder %1 could not be created</translation>
    </message>
</context>
<context>
    <name>veltrano::RecentFiles</name>
    <message>
        <source>Fitxers recents</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>Els darrers documents oberts</source>
        <translation>The documents opened last</translation>
    </message>
    <message>
        <source>Cap fitxer recent</source>
        <translation>No recent files</translation>
    </message>
    <message>
        <source>El fitxer %1 ja no existeix: s&apos;ha mogut o esborrat. S&apos;ha tret de la llista de fitxers recents.</source>
        <translation>The file %1 no longer exists: it was moved or deleted. It has been taken off the recent files list.</translation>
    </message>
    <message>
        <source>%1 %2 (a %3)</source>
        <comment>number, file name, folder</comment>
        <translation>%1 %2 (in %3)</translation>
    </message>
</context>
<context>
    <name>veltrano::VoicePicker</name>
    <message>
        <source>Aquí es per triar el motor de veu</source>
        <translation>Choose the speech engine here</translation>
    </message>
    <message>
        <source>No hi ha cap veu instal·lada. Per instal·lar les veus d&apos;eSpeak NG, obriu un terminal i escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.</source>
        <translation>No voice is installed. To install the eSpeak NG voices, open a terminal and type “sudo apt-get install espeak-ng-data”, then start the program again.</translation>
    </message>
</context>
</TS>
