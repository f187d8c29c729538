<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
    <name>ConversionDriver</name>
    <message>
        <source>Una altra conversió està escrivint a la carpeta %1.</source>
        <translation>Another conversion is writing into the folder %1.</translation>
    </message>
    <message>
        <source>Escriu un nom per als fitxers de veu abans de convertir. No s&apos;ha escrit cap fitxer.</source>
        <translation>Give the voice files a name before converting. No file has been written.</translation>
    </message>
    <message>
        <source>El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser «.» o «..». No s&apos;ha escrit cap fitxer.</source>
        <translation>The name &quot;%1&quot; cannot name the voice files: it cannot contain &quot;/&quot; or be &quot;.&quot; or &quot;..&quot;. No file has been written.</translation>
    </message>
    <message>
        <source>Aquests fitxers no tenen MP3 i es conserven en WAV:</source>
        <translation>These files have no MP3 and are kept as WAV:</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear el fitxer %1: %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut desar el fitxer %1: %2</source>
        <translation>Cannot save the file %1: %2</translation>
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
        <translation>cannot create the MP3 file: %1</translation>
    </message>
    <message>
        <source>lame s&apos;ha aturat abans d&apos;acabar</source>
        <translation>lame stopped before it finished</translation>
    </message>
    <message>
        <source>lame ha acabat amb el codi %1</source>
        <translation>lame ended with exit code %1</translation>
    </message>
    <message>
        <source>lame no ha escrit cap fitxer MP3</source>
        <translation>lame wrote no MP3 file</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut iniciar el programa lame: %1</source>
        <translation>cannot start the lame program: %1</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut desar el fitxer MP3: %1</source>
        <translation>cannot save the MP3 file: %1</translation>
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
    <name>Playlist</name>
    <message>
        <source>No s&apos;ha pogut desar la llista de reproducció %1: %2</source>
        <translation>Could not save the playlist %1: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No s&apos;ha pogut desar el fitxer de configuració %1</source>
        <translation>Cannot save the settings file %1</translation>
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
    <name>VeltranoConvert</name>
    <message>
        <source>Make every file again, even those an earlier run left whole and unchanged.</source>
        <translation>Make every file again, even those an earlier run left whole and unchanged.</translation>
    </message>
    <message>
        <source>cancelled; whole files left in %1: %2.</source>
        <translation>cancelled; whole files left in %1: %2.</translation>
    </message>
    <message>
        <source>Write WAV files instead of MP3.</source>
        <translation>Write WAV files instead of MP3.</translation>
    </message>
    <message>
        <source>One file for the whole text, without numbers.</source>
        <translation>One file for the whole text, without numbers.</translation>
    </message>
    <message>
        <source>&quot;chapters&quot;: every chapter of the book starts a new file (a long chapter is still cut into pieces of about 10,000 characters; --single wins over this).</source>
        <translation>&quot;chapters&quot;: every chapter of the book starts a new file (a long chapter is still cut into pieces of about 10,000 characters; --single wins over this).</translation>
    </message>
    <message>
        <source>--split takes &quot;chapters&quot;, not &quot;%1&quot;.</source>
        <translation>--split takes &quot;chapters&quot;, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</source>
        <translation>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</translation>
    </message>
    <message>
        <source>Voice, by description or id as --list-voices shows them, or a language code (ca, es, en-gb) for the first voice of that language.</source>
        <translation>Voice, by description or id as --list-voices shows them, or a language code (ca, es, en-gb) for the first voice of that language.</translation>
    </message>
    <message>
        <source>Speed from -10 to 10 (0 is normal).</source>
        <translation>Speed from -10 to 10 (0 is normal).</translation>
    </message>
    <message>
        <source>List the voices (id, language, description; tab-separated) and exit.</source>
        <translation>List the voices (id, language, description; tab-separated) and exit.</translation>
    </message>
    <message>
        <source>Speak nothing; print one line per output file: its path, the offset of its first character in the cleaned text and its length in characters (tab-separated).</source>
        <translation>Speak nothing; print one line per output file: its path, the offset of its first character in the cleaned text and its length in characters (tab-separated).</translation>
    </message>
    <message>
        <source>--rate takes a whole number from -10 to 10, not &quot;%1&quot;.</source>
        <translation>--rate takes a whole number from -10 to 10, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>no input file given (see --help).</source>
        <translation>no input file given (see --help).</translation>
    </message>
    <message>
        <source>one input file at a time (see --help).</source>
        <translation>one input file at a time (see --help).</translation>
    </message>
    <message>
        <source>piece %1 of %2, %3%</source>
        <translation>piece %1 of %2, %3%</translation>
    </message>
    <message>
        <source>, about %1:%2 left</source>
        <translation>, about %1:%2 left</translation>
    </message>
    <message>
        <source>Cannot open file -</source>
        <translation>Cannot open file -</translation>
    </message>
    <message>
        <source>no voice &quot;%1&quot; (see --list-voices).</source>
        <translation>no voice &quot;%1&quot; (see --list-voices).</translation>
    </message>
    <message>
        <source>ignoring the stored speed: %1</source>
        <translation>ignoring the stored speed: %1</translation>
    </message>
    <message>
        <source>Files converted. It took %1 seconds.</source>
        <translation>Files converted. It took %1 seconds.</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</source>
        <translation>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</translation>
    </message>
    <message>
        <source>the text is empty: nothing to convert.</source>
        <translation>the text is empty: nothing to convert.</translation>
    </message>
    <message>
        <source>not enough memory for this text; nothing more was done.</source>
        <translation>not enough memory for this text; nothing more was done.</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>cannot write to standard output: %1</translation>
    </message>
    <message>
        <source>Converts a document (EPUB, ODT, DOCX, HTML, PDF or plain text) to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</source>
        <translation>Converts a document (EPUB, ODT, DOCX, HTML, PDF or plain text) to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</translation>
    </message>
    <message>
        <source>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name, empty text)
  2  the input could not be read, is damaged or encrypted, is too large or is not text
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</source>
        <translation>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name, empty text)
  2  the input could not be read, is damaged or encrypted, is too large or is not text
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</translation>
    </message>
    <message>
        <source>Name of the output folder and files (default: the document&apos;s title, else the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</source>
        <translation>Name of the output folder and files (default: the document&apos;s title, else the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</translation>
    </message>
    <message>
        <source>Document to convert (EPUB, ODT, DOCX, HTML, PDF or plain text), or - for standard input (plain text).</source>
        <translation>Document to convert (EPUB, ODT, DOCX, HTML, PDF or plain text), or - for standard input (plain text).</translation>
    </message>
    <message>
        <source>When the output folder holds another book&apos;s audio, or files not made for this text under the names to write, move them to the trash and convert (without it the run stops and touches nothing).</source>
        <translation>When the output folder holds another book&apos;s audio, or files not made for this text under the names to write, move them to the trash and convert (without it the run stops and touches nothing).</translation>
    </message>
    <message>
        <source>the folder %1 holds files not made for this text (%2); nothing was written.</source>
        <translation>the folder %1 holds files not made for this text (%2); nothing was written.</translation>
    </message>
    <message>
        <source>the folder %1 holds the audiobook of &quot;%2&quot;; nothing was written.</source>
        <translation>the folder %1 holds the audiobook of &quot;%2&quot;; nothing was written.</translation>
    </message>
    <message>
        <source>Choose another --name or --output-dir, or give --replace to move its files to the trash and convert.</source>
        <translation>Choose another --name or --output-dir, or give --replace to move its files to the trash and convert.</translation>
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
</TS>
