<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca">
<context>
    <name>AudioTags</name>
    <message>
        <source>No s&apos;han pogut escriure les etiquetes del fitxer %1.</source>
        <translation>No s&apos;han pogut escriure les etiquetes del fitxer %1.</translation>
    </message>
    <message>
        <source>Veu: %1. Velocitat: %2.</source>
        <translation>Veu: %1. Velocitat: %2.</translation>
    </message>
</context>
<context>
    <name>ConversionDriver</name>
    <message>
        <source>Una altra conversió està escrivint a la carpeta %1.</source>
        <translation>Una altra conversió està escrivint a la carpeta %1.</translation>
    </message>
    <message>
        <source>Escriu un nom per als fitxers de veu abans de convertir. No s&apos;ha escrit cap fitxer.</source>
        <translation>Escriu un nom per als fitxers de veu abans de convertir. No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser «.» o «..». No s&apos;ha escrit cap fitxer.</source>
        <translation>El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser «.» o «..». No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>Aquests fitxers no tenen MP3 i es conserven en WAV:</source>
        <translation>Aquests fitxers no tenen MP3 i es conserven en WAV:</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear el fitxer %1: %2</source>
        <translation>No s&apos;ha pogut crear el fitxer %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut desar el fitxer %1: %2</source>
        <translation>No s&apos;ha pogut desar el fitxer %1: %2</translation>
    </message>
    <message>
        <source>Ja hi ha una conversió en marxa.</source>
        <translation>Ja hi ha una conversió en marxa.</translation>
    </message>
    <message>
        <source>no s&apos;ha trobat el programa lame</source>
        <translation>no s&apos;ha trobat el programa lame</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut crear el fitxer MP3: %1</source>
        <translation>no s&apos;ha pogut crear el fitxer MP3: %1</translation>
    </message>
    <message>
        <source>lame s&apos;ha aturat abans d&apos;acabar</source>
        <translation>lame s&apos;ha aturat abans d&apos;acabar</translation>
    </message>
    <message>
        <source>lame ha acabat amb el codi %1</source>
        <translation>lame ha acabat amb el codi %1</translation>
    </message>
    <message>
        <source>lame no ha escrit cap fitxer MP3</source>
        <translation>lame no ha escrit cap fitxer MP3</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut iniciar el programa lame: %1</source>
        <translation>no s&apos;ha pogut iniciar el programa lame: %1</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut desar el fitxer MP3: %1</source>
        <translation>no s&apos;ha pogut desar el fitxer MP3: %1</translation>
    </message>
    <message>
        <source>El nom dels fitxers de veu no pot contenir caràcters de control (salts de línia, tabuladors...). No s&apos;ha escrit cap fitxer.</source>
        <translation>El nom dels fitxers de veu no pot contenir caràcters de control (salts de línia, tabuladors...). No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>El nom «%1» és massa llarg: el fitxer o la carpeta «%2» passaria dels %3 bytes que admet aquest disc. Tria un nom més curt. No s&apos;ha escrit cap fitxer.</source>
        <translation>El nom «%1» és massa llarg: el fitxer o la carpeta «%2» passaria dels %3 bytes que admet aquest disc. Tria un nom més curt. No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>El camí «%1» és massa llarg: passaria dels %2 bytes que admet el sistema. Tria un nom més curt o una altra carpeta. No s&apos;ha escrit cap fitxer.</source>
        <translation>El camí «%1» és massa llarg: passaria dels %2 bytes que admet el sistema. Tria un nom més curt o una altra carpeta. No s&apos;ha escrit cap fitxer.</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear la carpeta %1: %2</source>
        <translation>No s&apos;ha pogut crear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut esborrar la llista de reproducció %1.</source>
        <translation>No s&apos;ha pogut esborrar la llista de reproducció %1.</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut llegir el fitxer WAV: %1</source>
        <translation>no s&apos;ha pogut llegir el fitxer WAV: %1</translation>
    </message>
    <message>
        <source>el que ha escrit lame no és un fitxer MP3</source>
        <translation>el que ha escrit lame no és un fitxer MP3</translation>
    </message>
    <message>
        <source>lame no ha avançat en %1 segons i s&apos;ha aturat</source>
        <translation>lame no ha avançat en %1 segons i s&apos;ha aturat</translation>
    </message>
</context>
<context>
    <name>DocumentReader</name>
    <message>
        <source>El document «%1» està malmès o no és un fitxer %2 vàlid.</source>
        <translation>El document «%1» està malmès o no és un fitxer %2 vàlid.</translation>
    </message>
    <message>
        <source>El document «%1» està protegit amb contrasenya o xifrat i no es pot llegir.</source>
        <translation>El document «%1» està protegit amb contrasenya o xifrat i no es pot llegir.</translation>
    </message>
    <message>
        <source>El document «%1» no conté text per llegir.</source>
        <translation>El document «%1» no conté text per llegir.</translation>
    </message>
    <message>
        <source>El PDF «%1» no té text, només imatges (potser és un document escanejat). Cal passar-lo abans per un programa de reconeixement de text (OCR).</source>
        <translation>El PDF «%1» no té text, només imatges (potser és un document escanejat). Cal passar-lo abans per un programa de reconeixement de text (OCR).</translation>
    </message>
    <message>
        <source>El fitxer «%1» no és un document que Veltrano sàpiga llegir (EPUB, ODT, DOCX, HTML, PDF o text).</source>
        <translation>El fitxer «%1» no és un document que Veltrano sàpiga llegir (EPUB, ODT, DOCX, HTML, PDF o text).</translation>
    </message>
    <message>
        <source>El document «%1» és massa gran: el que cal desempaquetar o el text que en surt passa dels límits de Veltrano, molt per sobre de qualsevol llibre. No s&apos;ha llegit.</source>
        <translation>El document «%1» és massa gran: el que cal desempaquetar o el text que en surt passa dels límits de Veltrano, molt per sobre de qualsevol llibre. No s&apos;ha llegit.</translation>
    </message>
    <message>
        <source>La lectura del document «%1» s&apos;ha interromput.</source>
        <translation>La lectura del document «%1» s&apos;ha interromput.</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>No s&apos;ha pogut desar la llista de reproducció %1: %2</source>
        <translation>No s&apos;ha pogut desar la llista de reproducció %1: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No s&apos;ha pogut desar el fitxer de configuració %1</source>
        <translation>No s&apos;ha pogut desar el fitxer de configuració %1</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>no hi tens permís d&apos;escriptura</source>
        <translation>no hi tens permís d&apos;escriptura</translation>
    </message>
    <message>
        <source>el disc és ple</source>
        <translation>el disc és ple</translation>
    </message>
    <message>
        <source>el disc només es pot llegir</source>
        <translation>el disc només es pot llegir</translation>
    </message>
    <message>
        <source>una part del camí és un fitxer, no una carpeta</source>
        <translation>una part del camí és un fitxer, no una carpeta</translation>
    </message>
    <message>
        <source>ja hi ha un fitxer amb aquest nom, no una carpeta</source>
        <translation>ja hi ha un fitxer amb aquest nom, no una carpeta</translation>
    </message>
    <message>
        <source>hi ha una carpeta amb aquest nom</source>
        <translation>hi ha una carpeta amb aquest nom</translation>
    </message>
    <message>
        <source>la carpeta on s&apos;havia de fer no existeix</source>
        <translation>la carpeta on s&apos;havia de fer no existeix</translation>
    </message>
    <message>
        <source>el nom és massa llarg</source>
        <translation>el nom és massa llarg</translation>
    </message>
    <message>
        <source>error de lectura o escriptura al disc</source>
        <translation>error de lectura o escriptura al disc</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>No es pot obrir el fitxer %1</translation>
    </message>
    <message>
        <source>El text %1 és massa gran: passa de %2 MB, més del que es pot convertir d&apos;una vegada amb la memòria d&apos;aquest ordinador.</source>
        <translation>El text %1 és massa gran: passa de %2 MB, més del que es pot convertir d&apos;una vegada amb la memòria d&apos;aquest ordinador.</translation>
    </message>
</context>
<context>
    <name>VeltranoConvert</name>
    <message>
        <source>Make every file again, even those an earlier run left whole and unchanged.</source>
        <translation>Torna a fer tots els fitxers, fins i tot els que una conversió anterior ha deixat sencers i sense canvis.</translation>
    </message>
    <message>
        <source>cancelled; whole files left in %1: %2.</source>
        <translation>cancel·lat; fitxers sencers que queden a %1: %2.</translation>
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
        <source>--split takes &quot;chapters&quot;, not &quot;%1&quot;.</source>
        <translation>--split només admet &quot;chapters&quot;, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</source>
        <translation>Carpeta on es crea la carpeta de sortida (per defecte: la carpeta del fitxer; la carpeta actual per a l&apos;entrada estàndard).</translation>
    </message>
    <message>
        <source>Voice, by description or id as --list-voices shows them, or a language code (ca, es, en-gb) for the first voice of that language.</source>
        <translation>Veu, per descripció o identificador tal com els mostra --list-voices, o un codi de llengua (ca, es, en-gb) per a la primera veu d&apos;aquella llengua.</translation>
    </message>
    <message>
        <source>Speed from -10 to 10 (0 is normal).</source>
        <translation>Velocitat de -10 a 10 (0 és la normal).</translation>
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
        <source>one input file at a time (see --help).</source>
        <translation>un sol fitxer d&apos;entrada cada vegada (vegeu --help).</translation>
    </message>
    <message>
        <source>piece %1 of %2, %3%</source>
        <translation>tros %1 de %2, %3%</translation>
    </message>
    <message>
        <source>, about %1:%2 left</source>
        <translation>, en queden uns %1:%2</translation>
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
        <source>Files converted. It took %1 seconds.</source>
        <translation>Conversió de fitxers acabada. He trigat: %1 segons</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</source>
        <translation>%1 no és un fitxer de text (té bytes nuls o és gairebé tot caràcters de control); no s&apos;ha convertit res.</translation>
    </message>
    <message>
        <source>the text is empty: nothing to convert.</source>
        <translation>el text és buit: no hi ha res per convertir.</translation>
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
        <source>Document to convert (EPUB, ODT, DOCX, HTML, PDF or plain text), or - for standard input (plain text).</source>
        <translation>Document per convertir (EPUB, ODT, DOCX, HTML, PDF o text pla), o - per a l&apos;entrada estàndard (text pla).</translation>
    </message>
    <message>
        <source>When the output folder holds another book&apos;s audio, or files not made for this text under the names to write, move them to the trash and convert (without it the run stops and touches nothing).</source>
        <translation>Si la carpeta de sortida conté l&apos;àudio d&apos;un altre llibre, o fitxers que no s&apos;han fet per a aquest text amb els noms que s&apos;han d&apos;escriure, els mou a la paperera i converteix (sense aquesta opció, s&apos;atura sense tocar res).</translation>
    </message>
    <message>
        <source>the folder %1 holds files not made for this text (%2); nothing was written.</source>
        <translation>la carpeta %1 té fitxers que no s&apos;han fet per a aquest text (%2); no s&apos;ha escrit res.</translation>
    </message>
    <message>
        <source>the folder %1 holds the audiobook of &quot;%2&quot;; nothing was written.</source>
        <translation>la carpeta %1 conté l&apos;audiollibre de «%2»; no s&apos;ha escrit res.</translation>
    </message>
    <message>
        <source>Choose another --name or --output-dir, or give --replace to move its files to the trash and convert.</source>
        <translation>Tria un altre --name o --output-dir, o fes servir --replace per moure&apos;n els fitxers a la paperera i convertir.</translation>
    </message>
</context>
<context>
    <name>veltrano::WavFileSink</name>
    <message>
        <source>Cannot create the sound file &quot;%1&quot;: %2</source>
        <translation>No es pot crear el fitxer de so &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot write the sound file &quot;%1&quot;: voices with different sample rates cannot speak into one file.</source>
        <translation>No es pot escriure el fitxer de so &quot;%1&quot;: veus amb freqüències de mostreig diferents no poden parlar en un mateix fitxer.</translation>
    </message>
</context>
<context>
    <name>veltrano::Speech</name>
    <message>
        <source>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</source>
        <translation>No es pot llegir en veu alta: no s&apos;arriba al servidor de so (PulseAudio) (%1).</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) cannot be started: %1</source>
        <translation>No es pot engegar el motor de veu (eSpeak NG): %1</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) has no voices installed.</source>
        <translation>El motor de veu (eSpeak NG) no té cap veu instal·lada.</translation>
    </message>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Veu desconeguda: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>S&apos;ha cancel·lat.</source>
        <translation>S&apos;ha cancel·lat.</translation>
    </message>
    <message>
        <source>Cannot speak into the sound file: it is not open.</source>
        <translation>No es pot parlar dins del fitxer de so: no està obert.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) cannot be started: %1</source>
        <translation>No es pot engegar la veu catalana (Festival): %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) stopped unexpectedly (%1).</source>
        <translation>La veu catalana (Festival) s&apos;ha aturat inesperadament (%1).</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) could not speak the text: %1</source>
        <translation>La veu catalana (Festival) no ha pogut dir el text: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not start in time.</source>
        <translation>La veu catalana (Festival) no s&apos;ha engegat a temps.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</source>
        <translation>La veu catalana (Festival) no ha respost durant %1 segons i s&apos;ha aturat.</translation>
    </message>
</context>
</TS>
