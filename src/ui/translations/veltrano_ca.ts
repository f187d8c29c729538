<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca" sourcelanguage="en">
<context>
    <name>Startup</name>
    <message>
        <source>Usage: veltrano [OPTION] [FILE]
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
</source>
        <translation>Ús: veltrano [OPCIÓ] [FITXER]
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
</translation>
    </message>
    <message>
        <source>Veltrano is already running and did not take the file %1: %2</source>
        <translation>Veltrano ja és en marxa i no ha pres el fitxer %1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::AboutDialog</name>
    <message>
        <source>Veltrano credits</source>
        <translation>Crèdits de Veltrano</translation>
    </message>
    <message>
        <source>I am Trovi the Clown :)</source>
        <translation>Sóc el Pallasso Trovi :)</translation>
    </message>
    <message>
        <source>Veltrano</source>
        <translation>Veltrano</translation>
    </message>
    <message>
        <source>Version 15 - 26/01/2007</source>
        <translation>Versió 15 - 26/01/2007</translation>
    </message>
    <message>
        <source>Victories come not only from the successes achieved but, above all, from the difficulties overcome</source>
        <translation>Les victòries no venen només dels èxits aconseguits, sinó, i sobretot, de les dificultats superades</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>D&apos;acord</translation>
    </message>
</context>
<context>
    <name>veltrano::AccessibleTexts</name>
    <message>
        <source>checked</source>
        <translation>marcat</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>no marcat</translation>
    </message>
    <message>
        <source>New rule %1 of %2: %3</source>
        <translation>Regla nova %1 de %2: %3</translation>
    </message>
    <message>
        <source>Throw away the changes to the pronunciation rules?</source>
        <translation>Vols descartar els canvis de les regles de pronunciació?</translation>
    </message>
    <message>
        <source>%1 suggestions</source>
        <translation>%1 suggeriments</translation>
    </message>
    <message>
        <source>1 suggestion</source>
        <translation>1 suggeriment</translation>
    </message>
</context>
<context>
    <name>veltrano::ChaptersDialog</name>
    <message>
        <source>Chapters</source>
        <translation>Capítols</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Capítol</translation>
    </message>
    <message>
        <source>Joined to the one before</source>
        <translation>Unit a l&apos;anterior</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Caràcters</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Durada</translation>
    </message>
    <message>
        <source>Checked chapters are converted; edit a title to change the chapter&apos;s title. A chapter joined to the one before is part of it.</source>
        <translation>Els capítols marcats es converteixen; editeu un títol per canviar el títol del capítol. Un capítol unit a l&apos;anterior en forma part.</translation>
    </message>
    <message>
        <source>%1 of %2 chapters are converted, about %3 of audio. Uncheck a chapter to leave it out; double-click a title to edit it.</source>
        <translation>Es converteixen %1 de %2 capítols, uns %3 d&apos;àudio. Desmarqueu un capítol per deixar-lo fora; feu doble clic en un títol per editar-lo.</translation>
    </message>
</context>
<context>
    <name>veltrano::DialogueVoiceDialog</name>
    <message>
        <source>Dialogue voice</source>
        <translation>Veu dels diàlegs</translation>
    </message>
    <message>
        <source>A second voice for what the characters say, read aloud and in the conversions: a paragraph that opens with a dash in Catalan and Spanish (but for the narrator&apos;s words between dashes), and the words in quotes. It must be of the main voice&apos;s engine.</source>
        <translation>Una segona veu per al que diuen els personatges, en la lectura en veu alta i a les conversions: un paràgraf que comença amb un guió en català i castellà (llevat de les paraules del narrador entre guions), i les paraules entre cometes. Ha de ser del mateix motor que la veu principal.</translation>
    </message>
    <message>
        <source>&amp;Voice of the dialogues:</source>
        <translation>&amp;Veu dels diàlegs:</translation>
    </message>
    <message>
        <source>None (the main voice reads everything)</source>
        <translation>Cap (la veu principal ho llegeix tot)</translation>
    </message>
</context>
<context>
    <name>veltrano::DocumentOpener</name>
    <message>
        <source>EPUB books (*.epub)</source>
        <translation>Llibres EPUB (*.epub)</translation>
    </message>
    <message>
        <source>OpenDocument text documents (*.odt)</source>
        <translation>Documents de text d&apos;OpenDocument (*.odt)</translation>
    </message>
    <message>
        <source>Word documents (*.docx)</source>
        <translation>Documents de Word (*.docx)</translation>
    </message>
    <message>
        <source>Web pages (*.html *.htm *.xhtml)</source>
        <translation>Pàgines web (*.html *.htm *.xhtml)</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Documents PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Fitxers de text (*.txt)</translation>
    </message>
    <message>
        <source>Veltrano texts (*.veltrano)</source>
        <translation>Textos de Veltrano (*.veltrano)</translation>
    </message>
    <message>
        <source>All documents (%1)</source>
        <translation>Tots els documents (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tots els fitxers (*)</translation>
    </message>
    <message>
        <source>The file %1 is too large for this computer&apos;s memory. It was not loaded.</source>
        <translation>El fitxer %1 és massa gran per a la memòria d&apos;aquest ordinador. No s&apos;ha carregat.</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>Choose the &amp;voice:</source>
        <translation>Tria el mo&amp;tor de veu:</translation>
    </message>
    <message>
        <source>&amp;Name of the voice files:</source>
        <translation>Nom dels &amp;fitxers de veu:</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Motor de veu</translation>
    </message>
    <message>
        <source>The voice that reads the text and converts it into audio files</source>
        <translation>La veu que llegeix el text i el converteix en fitxers d&apos;àudio</translation>
    </message>
    <message>
        <source>Reading speed</source>
        <translation>Velocitat de lectura</translation>
    </message>
    <message>
        <source>From -10, the slowest, to 10, the fastest</source>
        <translation>De -10, el més lent, a 10, el més ràpid</translation>
    </message>
    <message>
        <source>Current speed</source>
        <translation>Velocitat actual</translation>
    </message>
    <message>
        <source>Name of the voice files</source>
        <translation>Nom dels fitxers de veu</translation>
    </message>
    <message>
        <source>Name of the folder and of the files the conversion makes</source>
        <translation>Nom de la carpeta i dels fitxers que fa la conversió</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>The text that is read aloud or converted into audio files</source>
        <translation>El text que es llegeix o es converteix en fitxers d&apos;àudio</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>O&amp;brir. Alt B</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Obrir</translation>
    </message>
    <message>
        <source>Loads a text file into the text box</source>
        <translation>Carrega un fitxer de text al quadre de text</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <comment>button</comment>
        <translation>&amp;Llegir. Alt L</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Llegir</translation>
    </message>
    <message>
        <source>Reads the text box aloud</source>
        <translation>Llegeix en veu alta el quadre de text</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Parar. Alt P</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Stops the reading</source>
        <translation>Para la lectura</translation>
    </message>
    <message>
        <source>To &amp;WAV</source>
        <translation>A &amp;wav. Alt W</translation>
    </message>
    <message>
        <source>To WAV</source>
        <translation>A wav</translation>
    </message>
    <message>
        <source>Converts the text into WAV files</source>
        <translation>Converteix el text en fitxers WAV</translation>
    </message>
    <message>
        <source>To &amp;MP3</source>
        <translation>A &amp;MP3. Alt M</translation>
    </message>
    <message>
        <source>To MP3</source>
        <translation>A MP3</translation>
    </message>
    <message>
        <source>Converts the text into MP3 files</source>
        <translation>Converteix el text en fitxers MP3</translation>
    </message>
    <message>
        <source>To M&amp;4B</source>
        <translation>A M&amp;4B. Alt 4</translation>
    </message>
    <message>
        <source>To M4B</source>
        <translation>A M4B</translation>
    </message>
    <message>
        <source>Converts the text into one M4B audiobook file, with chapters and cover</source>
        <translation>Converteix el text en un sol fitxer d&apos;audiollibre M4B, amb capítols i portada</translation>
    </message>
    <message>
        <source>To &amp;EPUB</source>
        <translation>A &amp;EPUB. Alt E</translation>
    </message>
    <message>
        <source>To EPUB</source>
        <translation>A EPUB</translation>
    </message>
    <message>
        <source>Converts the text into an EPUB book that the voice reads sentence by sentence</source>
        <translation>Converteix el text en un llibre EPUB que la veu llegeix frase per frase</translation>
    </message>
    <message>
        <source>&amp;Credits</source>
        <translation>&amp;Crèdits. Alt C</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Crèdits</translation>
    </message>
    <message>
        <source>Shows the program&apos;s credits</source>
        <translation>Mostra els crèdits del programa</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Sortir. Alt S</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sortir</translation>
    </message>
    <message>
        <source>Leaves the program</source>
        <translation>Surt del programa</translation>
    </message>
    <message>
        <source>&amp;Documents</source>
        <translation>&amp;Documents</translation>
    </message>
    <message>
        <source>&amp;Recent files</source>
        <translation>Fitxers &amp;recents</translation>
    </message>
    <message>
        <source>Re&amp;ading</source>
        <translation>Lect&amp;ura</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>Lle&amp;ngua</translation>
    </message>
    <message>
        <source>Reading &amp;speed</source>
        <translation>&amp;Velocitat de lectura</translation>
    </message>
    <message>
        <source>O&amp;ptions</source>
        <translation>&amp;Opcions</translation>
    </message>
    <message>
        <source>&amp;Subtitles</source>
        <translation>&amp;Subtítols</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Obrir...</translation>
    </message>
    <message>
        <source>P&amp;auses...</source>
        <translation>P&amp;auses...</translation>
    </message>
    <message>
        <source>&amp;Pronunciation...</source>
        <translation>&amp;Pronunciació...</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Més ràpid</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Més lent</translation>
    </message>
    <message>
        <source>Only one single WAV or MP3 file</source>
        <translation>Només un únic fitxer wav o mp3</translation>
    </message>
    <message>
        <source>No spoken header</source>
        <translation>Sense capçalera parlada</translation>
    </message>
    <message>
        <source>One file per chapter</source>
        <translation>Un fitxer per capítol</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>&amp;Llegir</translation>
    </message>
    <message>
        <source>Pa&amp;use</source>
        <translation>Pa&amp;usa</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Parar</translation>
    </message>
    <message>
        <source>&amp;Previous sentence</source>
        <translation>Frase &amp;anterior</translation>
    </message>
    <message>
        <source>&amp;Next sentence</source>
        <translation>Frase &amp;següent</translation>
    </message>
    <message>
        <source>Previous p&amp;aragraph</source>
        <translation>Paràgraf an&amp;terior</translation>
    </message>
    <message>
        <source>Next paragrap&amp;h</source>
        <translation>Paràgraf següe&amp;nt</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Continua</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Obre la carpeta</translation>
    </message>
    <message>
        <source>Words to &amp;check...</source>
        <translation>Paraules a &amp;revisar...</translation>
    </message>
    <message>
        <source>O&amp;utput...</source>
        <translation>S&amp;ortida...</translation>
    </message>
    <message>
        <source>Level the volume</source>
        <translation>Anivellar el volum</translation>
    </message>
    <message>
        <source>Readin&amp;g speed:</source>
        <translation>Veloc&amp;itat de lectura:</translation>
    </message>
    <message>
        <source>&amp;Chapters...</source>
        <translation>&amp;Capítols...</translation>
    </message>
    <message>
        <source>&amp;Dialogue voice...</source>
        <translation>Veu dels &amp;diàlegs...</translation>
    </message>
    <message>
        <source>Read passages in their own language</source>
        <translation>Llegir els passatges en el seu idioma</translation>
    </message>
</context>
<context>
    <name>veltrano::OutputDialog</name>
    <message>
        <source>No folder is chosen for the files. Choose one in Options, Output...; nothing was written.</source>
        <translation>No hi ha cap carpeta triada per als fitxers. Tria&apos;n una a Opcions, Sortida...; no s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Choose another one in Options, Output...; nothing was written.</source>
        <translation>La carpeta %1 no existeix. Tria&apos;n una altra a Opcions, Sortida...; no s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be written to. Choose another one in Options, Output...; nothing was written.</source>
        <translation>No es pot escriure a la carpeta %1. Tria&apos;n una altra a Opcions, Sortida...; no s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>Cannot create the folder %1; nothing was written.</source>
        <translation>No es pot crear la carpeta %1; no s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>The folder %1 holds files not made for this book (%2); nothing was written.</source>
        <translation>La carpeta %1 conté fitxers que no s&apos;han fet per a aquest llibre (%2); no s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortida</translation>
    </message>
    <message>
        <source>&amp;Beside the book, in a folder of its name</source>
        <translation>&amp;Al costat del llibre, en una carpeta del seu nom</translation>
    </message>
    <message>
        <source>In this &amp;folder:</source>
        <translation>En aquesta &amp;carpeta:</translation>
    </message>
    <message>
        <source>In this &amp;library, as Author/Series/Title with the book&apos;s details:</source>
        <translation>En aquesta &amp;biblioteca, com a Autor/Sèrie/Títol amb les dades del llibre:</translation>
    </message>
    <message>
        <source>C&amp;hoose...</source>
        <translation>T&amp;ria...</translation>
    </message>
    <message>
        <source>Ch&amp;oose...</source>
        <translation>Tr&amp;ia...</translation>
    </message>
    <message>
        <source>Folder for the files</source>
        <translation>Carpeta per als fitxers</translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation>Carpeta de la biblioteca</translation>
    </message>
    <message>
        <source>Choose the folder for the files</source>
        <translation>Tria la carpeta per als fitxers</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>Tria la carpeta de la biblioteca</translation>
    </message>
    <message>
        <source>Where the files go</source>
        <translation>On van els fitxers</translation>
    </message>
    <message>
        <source>The format&apos;s own (M4B %1, Opus %2 kbps)</source>
        <translation>La del format (M4B %1, Opus %2 kbps)</translation>
    </message>
    <message>
        <source>Bi&amp;trate of M4B and Opus:</source>
        <translation>&amp;Taxa de bits de M4B i Opus:</translation>
    </message>
</context>
<context>
    <name>veltrano::PausesDialog</name>
    <message>
        <source>Pauses</source>
        <translation>Pauses</translation>
    </message>
    <message>
        <source>Silence added before each sentence, in milliseconds, by what parts it from the one before, on top of the voice&apos;s own pause after every sentence. 0 adds none.</source>
        <translation>Silenci afegit abans de cada frase, en mil·lisegons, segons el que la separa de l&apos;anterior, a més de la pausa pròpia de la veu després de cada frase. 0 no n&apos;afegeix.</translation>
    </message>
    <message>
        <source>Between &amp;sentences of a paragraph:</source>
        <translation>Entre &amp;frases d&apos;un paràgraf:</translation>
    </message>
    <message>
        <source>Between &amp;paragraphs:</source>
        <translation>Entre &amp;paràgrafs:</translation>
    </message>
    <message>
        <source>Before a &amp;chapter:</source>
        <translation>Abans d&apos;un &amp;capítol:</translation>
    </message>
    <message>
        <source>After a &amp;heading:</source>
        <translation>Després d&apos;un &amp;títol:</translation>
    </message>
</context>
<context>
    <name>veltrano::ProgressWindow</name>
    <message>
        <source>Veltrano -  Working</source>
        <translation>Veltrano -  Treballant</translation>
    </message>
    <message>
        <source>Conversion progress</source>
        <translation>Progrés de la conversió</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>&amp;Open folder</source>
        <translation>&amp;Obre la carpeta</translation>
    </message>
    <message>
        <source>The files are in %1</source>
        <translation>Els fitxers són a %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tanca</translation>
    </message>
</context>
<context>
    <name>veltrano::PronunciationDialog</name>
    <message>
        <source>Pronunciation</source>
        <translation>Pronunciació</translation>
    </message>
    <message>
        <source>How the text&apos;s words and abbreviations are to be said. Your rules apply before the program&apos;s own.</source>
        <translation>Com s&apos;han de dir les paraules i abreviatures del text. Les teves regles s&apos;apliquen abans que les del programa.</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Say as</source>
        <translation>Es diu</translation>
    </message>
    <message>
        <source>Whole word</source>
        <translation>Paraula sencera</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expressió regular</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Llengua</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Afegeix</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Esborra</translation>
    </message>
    <message>
        <source>&amp;Listen</source>
        <translation>E&amp;scolta</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Totes</translation>
    </message>
    <message>
        <source>Rule %1 holds a tab or a line break; take it out before saving.</source>
        <translation>La regla %1 té un tabulador o un salt de línia; treu-lo abans de desar.</translation>
    </message>
    <message>
        <source>Rule %1 cannot be saved: %2.</source>
        <translation>La regla %1 no es pot desar: %2.</translation>
    </message>
    <message>
        <source>Could not save the pronunciation rules to %1: %2</source>
        <translation>No s&apos;han pogut desar les regles de pronunciació a %1: %2</translation>
    </message>
    <message>
        <source>the folder %1 could not be created</source>
        <translation>no s&apos;ha pogut crear la carpeta %1</translation>
    </message>
</context>
<context>
    <name>veltrano::RecentFiles</name>
    <message>
        <source>Recent files</source>
        <translation>Fitxers recents</translation>
    </message>
    <message>
        <source>The documents opened last</source>
        <translation>Els darrers documents oberts</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Cap fitxer recent</translation>
    </message>
    <message>
        <source>%1 %2 (in %3)</source>
        <comment>number, file name, folder</comment>
        <translation>%1 %2 (a %3)</translation>
    </message>
    <message>
        <source>The file %1 no longer exists: it was moved or deleted. It has been taken off the recent files list.</source>
        <translation>El fitxer %1 ja no existeix: s&apos;ha mogut o esborrat. S&apos;ha tret de la llista de fitxers recents.</translation>
    </message>
</context>
<context>
    <name>veltrano::VoicePicker</name>
    <message>
        <source>Choose the speech engine here</source>
        <translation>Aquí es per triar el motor de veu</translation>
    </message>
    <message>
        <source>No voice is installed. To install the eSpeak NG voices, open a terminal and type “sudo apt-get install espeak-ng-data”, then start the program again.</source>
        <translation>No hi ha cap veu instal·lada. Per instal·lar les veus d&apos;eSpeak NG, obriu un terminal i escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.</translation>
    </message>
</context>
<context>
    <name>veltrano::WordsToCheckDialog</name>
    <message>
        <source>Words to check</source>
        <translation>Paraules a revisar</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Paraula</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Vegades</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipus</translation>
    </message>
    <message>
        <source>First context</source>
        <translation>Primer context</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconeguda</translation>
    </message>
    <message>
        <source>acronym</source>
        <translation>sigla</translation>
    </message>
    <message>
        <source>letters and digits</source>
        <translation>lletres i xifres</translation>
    </message>
    <message>
        <source>numeral</source>
        <translation>nombre</translation>
    </message>
    <message>
        <source>symbol</source>
        <translation>símbol</translation>
    </message>
    <message>
        <source>There is no word the voice is likely to say wrongly.</source>
        <translation>No hi ha cap paraula que la veu pugui dir malament.</translation>
    </message>
    <message>
        <source>Words the voice may say wrongly: %1. Listen to them and, where needed, give them a pronunciation rule.</source>
        <translation>Paraules que la veu pot dir malament: %1. Escolta-les i, si cal, dona&apos;ls una regla de pronunciació.</translation>
    </message>
    <message>
        <source>There is no dictionary of the language “%1”: the words it does not know are not shown.</source>
        <translation>No hi ha cap diccionari de la llengua «%1»: no s&apos;hi mostren les paraules que no coneix.</translation>
    </message>
    <message>
        <source>&amp;Listen</source>
        <translation>&amp;Escolta</translation>
    </message>
    <message>
        <source>Pronunciation &amp;rule...</source>
        <translation>&amp;Regla de pronunciació...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Tanca</translation>
    </message>
</context>
</TS>
