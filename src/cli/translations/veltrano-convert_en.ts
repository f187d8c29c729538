<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ConversionDriver</name>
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
        <source>No s&apos;ha pogut crear la carpeta %1</source>
        <translation>Cannot create the folder %1</translation>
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
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No s&apos;ha pogut desar el fitxer de configuració %1</source>
        <translation>Cannot save the settings file %1</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
</context>
<context>
    <name>VeltranoConvert</name>
    <message>
        <source>Converts a text file to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</source>
        <translation>Converts a text file to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</translation>
    </message>
    <message>
        <source>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name)
  2  the input could not be read
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</source>
        <translation>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name)
  2  the input could not be read
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</translation>
    </message>
    <message>
        <source>Name of the output folder and files (default: the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</source>
        <translation>Name of the output folder and files (default: the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</translation>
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
        <source>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</source>
        <translation>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</translation>
    </message>
    <message>
        <source>Voice, by description or id as --list-voices shows them.</source>
        <translation>Voice, by description or id as --list-voices shows them.</translation>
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
        <source>Text file to convert, or - for standard input.</source>
        <translation>Text file to convert, or - for standard input.</translation>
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
</context>
<context>
    <name>veltrano::SpFileStream</name>
    <message>
        <source>Cannot create the sound file &quot;%1&quot;: %2</source>
        <translation>Cannot create the sound file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::SpVoice</name>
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
        <source>Cannot speak into the sound file: it is not open.</source>
        <translation>Cannot speak into the sound file: it is not open.</translation>
    </message>
</context>
</TS>
