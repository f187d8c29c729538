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
    <name>AudioTags</name>
    <message>
        <source>No s&apos;han pogut escriure les etiquetes del fitxer %1.</source>
        <translation>Could not write the tags of the file %1.</translation>
    </message>
    <message>
        <source>Veu: %1. Velocitat: %2.</source>
        <translation>Voice: %1. Speed: %2.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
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
</context>
<context>
    <name>ConversionDriver</name>
    <message>
        <source>Una altra conversió està escrivint a la carpeta %1.</source>
        <translation>Another conversion is writing into the folder %1.</translation>
    </message>
    <message>
        <source>Escriu un nom per als fitxers de veu abans de convertir. No s&apos;ha escrit cap fitxer.</source>
        <translation>Type a name for the voice files before converting. No file has been written.</translation>
    </message>
    <message>
        <source>El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser «.» o «..». No s&apos;ha escrit cap fitxer.</source>
        <translation>The name “%1” cannot be used for the voice files: it may not contain “/” nor be “.” or “..”. No file has been written.</translation>
    </message>
    <message>
        <source>Aquests fitxers no tenen MP3 i es conserven en WAV:</source>
        <translation>These files have no MP3 and are kept as WAV:</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear el fitxer %1: %2</source>
        <translation>The file %1 could not be created: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut desar el fitxer %1: %2</source>
        <translation>The file %1 could not be saved: %2</translation>
    </message>
    <message>
        <source>Ja hi ha una conversió en marxa.</source>
        <translation>A conversion is already running.</translation>
    </message>
    <message>
        <source>no s&apos;ha trobat el programa lame</source>
        <translation>the lame program was not found</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut crear el fitxer MP3: %1</source>
        <translation>the MP3 file could not be created: %1</translation>
    </message>
    <message>
        <source>lame s&apos;ha aturat abans d&apos;acabar</source>
        <translation>lame stopped before finishing</translation>
    </message>
    <message>
        <source>lame ha acabat amb el codi %1</source>
        <translation>lame ended with code %1</translation>
    </message>
    <message>
        <source>lame no ha escrit cap fitxer MP3</source>
        <translation>lame wrote no MP3 file</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut iniciar el programa lame: %1</source>
        <translation>the lame program could not be started: %1</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut desar el fitxer MP3: %1</source>
        <translation>the MP3 file could not be saved: %1</translation>
    </message>
    <message>
        <source>El nom dels fitxers de veu no pot contenir caràcters de control (salts de línia, tabuladors...). No s&apos;ha escrit cap fitxer.</source>
        <translation>The name of the voice files cannot contain control characters (line feeds, tabs...). No file has been written.</translation>
    </message>
    <message>
        <source>El nom «%1» és massa llarg: el fitxer o la carpeta «%2» passaria dels %3 bytes que admet aquest disc. Tria un nom més curt. No s&apos;ha escrit cap fitxer.</source>
        <translation>The name &quot;%1&quot; is too long: the file or folder &quot;%2&quot; would pass the %3 bytes this disk allows. Choose a shorter name. No file has been written.</translation>
    </message>
    <message>
        <source>El camí «%1» és massa llarg: passaria dels %2 bytes que admet el sistema. Tria un nom més curt o una altra carpeta. No s&apos;ha escrit cap fitxer.</source>
        <translation>The path &quot;%1&quot; is too long: it would pass the %2 bytes the system allows. Choose a shorter name or another folder. No file has been written.</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear la carpeta %1: %2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut esborrar la llista de reproducció %1.</source>
        <translation>Cannot delete the playlist %1.</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut llegir el fitxer WAV: %1</source>
        <translation>cannot read the WAV file: %1</translation>
    </message>
    <message>
        <source>el que ha escrit lame no és un fitxer MP3</source>
        <translation>what lame wrote is not an MP3 file</translation>
    </message>
    <message>
        <source>lame no ha avançat en %1 segons i s&apos;ha aturat</source>
        <translation>lame made no progress for %1 seconds and was stopped</translation>
    </message>
    <message>
        <source>La carpeta %1 conté l&apos;audiollibre de «%2». El vols substituir?

Els seus fitxers aniran a la paperera.</source>
        <translation>The folder %1 holds the audiobook of “%2”. Replace it?

Its files will go to the trash.</translation>
    </message>
    <message>
        <source>La carpeta %1 té fitxers que no són d&apos;aquest text (%2). Els vols substituir?

Aniran a la paperera.</source>
        <translation>The folder %1 holds files that are not of this text (%2). Replace them?

They will go to the trash.</translation>
    </message>
    <message>
        <source>La carpeta %1 conté l&apos;audiollibre de «%2». No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</source>
        <translation>The folder %1 holds the audiobook of “%2”. Nothing was written: choose another name for the voice files.</translation>
    </message>
    <message>
        <source>La carpeta %1 conté l&apos;audiollibre d&apos;un altre text. No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</source>
        <translation>The folder %1 holds the audiobook of another text. Nothing was written: choose another name for the voice files.</translation>
    </message>
    <message>
        <source>La carpeta %1 té fitxers que no s&apos;han fet per a aquest text (%2). No s&apos;ha escrit res: tria un altre nom per als fitxers de veu.</source>
        <translation>The folder %1 holds files not made for this text (%2). Nothing was written: choose another name for the voice files.</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut moure %1 a la paperera (%2). No s&apos;ha substituït res més.</source>
        <translation>Could not move %1 to the trash (%2). Nothing else was replaced.</translation>
    </message>
    <message>
        <source>%1; el WAV no s&apos;ha desat perquè ja hi ha un %2</source>
        <translation>%1; the WAV was not kept because a %2 is already there</translation>
    </message>
    <message>
        <source>No es pot blocar la carpeta %1: %2</source>
        <translation>The folder %1 cannot be locked: %2</translation>
    </message>
</context>
<context>
    <name>DocumentReader</name>
    <message>
        <source>El document «%1» està malmès o no és un fitxer %2 vàlid.</source>
        <translation>The document “%1” is damaged or is not a valid %2 file.</translation>
    </message>
    <message>
        <source>El document «%1» està protegit amb contrasenya o xifrat i no es pot llegir.</source>
        <translation>The document “%1” is protected by a password or encrypted and cannot be read.</translation>
    </message>
    <message>
        <source>El document «%1» no conté text per llegir.</source>
        <translation>The document “%1” has no text to read.</translation>
    </message>
    <message>
        <source>El PDF «%1» no té text, només imatges (potser és un document escanejat). Cal passar-lo abans per un programa de reconeixement de text (OCR).</source>
        <translation>The PDF “%1” has no text, only pictures (it may be a scanned document). It must first go through a text recognition (OCR) program.</translation>
    </message>
    <message>
        <source>El fitxer «%1» no és un document que Veltrano sàpiga llegir (EPUB, ODT, DOCX, HTML, PDF o text).</source>
        <translation>The file “%1” is not a document Veltrano can read (EPUB, ODT, DOCX, HTML, PDF or text).</translation>
    </message>
    <message>
        <source>El document «%1» és massa gran: el que cal desempaquetar o el text que en surt passa dels límits de Veltrano, molt per sobre de qualsevol llibre. No s&apos;ha llegit.</source>
        <translation>The document “%1” is too large: what has to be unpacked, or the text it gives, passes Veltrano&apos;s limits, far above any book. It was not read.</translation>
    </message>
    <message>
        <source>La lectura del document «%1» s&apos;ha interromput.</source>
        <translation>Reading the document “%1” was interrupted.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tria el mo&amp;tor de veu:</source>
        <translation>Choose the &amp;voice:</translation>
    </message>
    <message>
        <source>Veloc&amp;itat de lectura:</source>
        <translation>Reading spee&amp;d:</translation>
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
        <source>Ajuda en català</source>
        <translation>Help in Catalan</translation>
    </message>
    <message>
        <source>Ajuda en castellà</source>
        <translation>Help in Spanish</translation>
    </message>
    <message>
        <source>Ajuda en anglès</source>
        <translation>Help in English</translation>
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
        <source>Un fitxer per capítol</source>
        <translation>One file per chapter</translation>
    </message>
    <message>
        <source>No hi ha cap veu instal·lada. Per instal·lar les veus d&apos;eSpeak NG, obriu un terminal i escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.</source>
        <translation>No voice is installed. To install the eSpeak NG voices, open a terminal and type “sudo apt-get install espeak-ng-data”, then start the program again.</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>No s&apos;ha pogut desar la llista de reproducció %1: %2</source>
        <translation>Could not save the playlist %1: %2</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>No hi ha cap còpia de Veltrano que escolti.</source>
        <translation>No running copy of Veltrano is listening.</translation>
    </message>
    <message>
        <source>La còpia de Veltrano en marxa no ha respost.</source>
        <translation>The running copy of Veltrano did not answer.</translation>
    </message>
    <message>
        <source>%1 és una carpeta, no un fitxer; no s&apos;ha obert.</source>
        <translation>%1 is a folder, not a file; it was not opened.</translation>
    </message>
    <message>
        <source>%1 no és un fitxer normal (és un FIFO, un sòcol o un dispositiu); no s&apos;ha obert.</source>
        <translation>%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.</translation>
    </message>
    <message>
        <source>El camí «%1» no és vàlid.</source>
        <translation>The path “%1” is not valid.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Veltrano ja és en marxa i no ha pres el fitxer %1: %2</source>
        <translation>Veltrano is already running and did not take the file %1: %2</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>no hi tens permís d&apos;escriptura</source>
        <translation>you have no permission to write there</translation>
    </message>
    <message>
        <source>el disc és ple</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>el disc només es pot llegir</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>una part del camí és un fitxer, no una carpeta</source>
        <translation>part of the path is a file, not a folder</translation>
    </message>
    <message>
        <source>ja hi ha un fitxer amb aquest nom, no una carpeta</source>
        <translation>a file of that name is already there, not a folder</translation>
    </message>
    <message>
        <source>hi ha una carpeta amb aquest nom</source>
        <translation>a folder of that name is there</translation>
    </message>
    <message>
        <source>la carpeta on s&apos;havia de fer no existeix</source>
        <translation>the folder it was to be made in does not exist</translation>
    </message>
    <message>
        <source>el nom és massa llarg</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>error de lectura o escriptura al disc</source>
        <translation>disk read or write error</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>El text %1 és massa gran: passa de %2 MB, més del que es pot convertir d&apos;una vegada amb la memòria d&apos;aquest ordinador.</source>
        <translation>The text %1 is too large: over %2 MB, more than can be converted at once with this computer&apos;s memory.</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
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
</context>
<context>
    <name>veltrano::WavFileSink</name>
    <message>
        <source>Cannot create the sound file &quot;%1&quot;: %2</source>
        <translation>Cannot create the sound file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot write the sound file &quot;%1&quot;: voices with different sample rates cannot speak into one file.</source>
        <translation>Cannot write the sound file &quot;%1&quot;: voices with different sample rates cannot speak into one file.</translation>
    </message>
</context>
<context>
    <name>veltrano::Speech</name>
    <message>
        <source>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</source>
        <translation>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) cannot be started: %1</source>
        <translation>The speech engine (eSpeak NG) cannot be started: %1</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) has no voices installed.</source>
        <translation>The speech engine (eSpeak NG) has no voices installed.</translation>
    </message>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Unknown voice &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>S&apos;ha cancel·lat.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Cannot speak into the sound file: it is not open.</source>
        <translation>Cannot speak into the sound file: it is not open.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) cannot be started: %1</source>
        <translation>The Catalan voice (Festival) cannot be started: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) stopped unexpectedly (%1).</source>
        <translation>The Catalan voice (Festival) stopped unexpectedly (%1).</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) could not speak the text: %1</source>
        <translation>The Catalan voice (Festival) could not speak the text: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not start in time.</source>
        <translation>The Catalan voice (Festival) did not start in time.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</source>
        <translation>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</translation>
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
        <source>Convertint «%1»</source>
        <translation>Converting “%1”</translation>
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
    <name>veltrano::MainWindow</name>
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
</context>
</TS>
