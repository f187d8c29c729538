<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AudioTags</name>
    <message>
        <source>No s&apos;han pogut escriure les etiquetes del fitxer %1.</source>
        <translation>No se han podido escribir las etiquetas del fichero %1.</translation>
    </message>
    <message>
        <source>Veu: %1. Velocitat: %2.</source>
        <translation>Voz: %1. Velocidad: %2.</translation>
    </message>
</context>
<context>
    <name>ConversionDriver</name>
    <message>
        <source>Una altra conversió està escrivint a la carpeta %1.</source>
        <translation>Otra conversión está escribiendo en la carpeta %1.</translation>
    </message>
    <message>
        <source>Escriu un nom per als fitxers de veu abans de convertir. No s&apos;ha escrit cap fitxer.</source>
        <translation>Escriba un nombre para los ficheros de voz antes de convertir. No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>El nom «%1» no serveix per als fitxers de veu: no pot contenir «/» ni ser «.» o «..». No s&apos;ha escrit cap fitxer.</source>
        <translation>El nombre «%1» no sirve para los ficheros de voz: no puede contener «/» ni ser «.» o «..». No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>Aquests fitxers no tenen MP3 i es conserven en WAV:</source>
        <translation>Estos ficheros no tienen MP3 y se conservan en WAV:</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear el fitxer %1: %2</source>
        <translation>No se ha podido crear el fichero %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut desar el fitxer %1: %2</source>
        <translation>No se ha podido guardar el fichero %1: %2</translation>
    </message>
    <message>
        <source>Ja hi ha una conversió en marxa.</source>
        <translation>Ya hay una conversión en marcha.</translation>
    </message>
    <message>
        <source>no s&apos;ha trobat el programa lame</source>
        <translation>no se ha encontrado el programa lame</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut crear el fitxer MP3: %1</source>
        <translation>no se ha podido crear el fichero MP3: %1</translation>
    </message>
    <message>
        <source>lame s&apos;ha aturat abans d&apos;acabar</source>
        <translation>lame se ha detenido antes de acabar</translation>
    </message>
    <message>
        <source>lame ha acabat amb el codi %1</source>
        <translation>lame ha terminado con el código %1</translation>
    </message>
    <message>
        <source>lame no ha escrit cap fitxer MP3</source>
        <translation>lame no ha escrito ningún fichero MP3</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut iniciar el programa lame: %1</source>
        <translation>no se ha podido iniciar el programa lame: %1</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut desar el fitxer MP3: %1</source>
        <translation>no se ha podido guardar el fichero MP3: %1</translation>
    </message>
    <message>
        <source>El nom dels fitxers de veu no pot contenir caràcters de control (salts de línia, tabuladors...). No s&apos;ha escrit cap fitxer.</source>
        <translation>El nombre de los ficheros de voz no puede contener caracteres de control (saltos de línea, tabuladores...). No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>El nom «%1» és massa llarg: el fitxer o la carpeta «%2» passaria dels %3 bytes que admet aquest disc. Tria un nom més curt. No s&apos;ha escrit cap fitxer.</source>
        <translation>El nombre «%1» es demasiado largo: el fichero o la carpeta «%2» pasaría de los %3 bytes que admite este disco. Elige un nombre más corto. No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>El camí «%1» és massa llarg: passaria dels %2 bytes que admet el sistema. Tria un nom més curt o una altra carpeta. No s&apos;ha escrit cap fitxer.</source>
        <translation>La ruta «%1» es demasiado larga: pasaría de los %2 bytes que admite el sistema. Elige un nombre más corto u otra carpeta. No se ha escrito ningún fichero.</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut crear la carpeta %1: %2</source>
        <translation>No se ha podido crear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>No s&apos;ha pogut esborrar la llista de reproducció %1.</source>
        <translation>No se ha podido borrar la lista de reproducción %1.</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut llegir el fitxer WAV: %1</source>
        <translation>no se ha podido leer el fichero WAV: %1</translation>
    </message>
    <message>
        <source>el que ha escrit lame no és un fitxer MP3</source>
        <translation>lo que ha escrito lame no es un fichero MP3</translation>
    </message>
    <message>
        <source>lame no ha avançat en %1 segons i s&apos;ha aturat</source>
        <translation>lame no ha avanzado en %1 segundos y se ha detenido</translation>
    </message>
</context>
<context>
    <name>DocumentReader</name>
    <message>
        <source>El document «%1» està malmès o no és un fitxer %2 vàlid.</source>
        <translation>El documento «%1» está dañado o no es un fichero %2 válido.</translation>
    </message>
    <message>
        <source>El document «%1» està protegit amb contrasenya o xifrat i no es pot llegir.</source>
        <translation>El documento «%1» está protegido con contraseña o cifrado y no se puede leer.</translation>
    </message>
    <message>
        <source>El document «%1» no conté text per llegir.</source>
        <translation>El documento «%1» no contiene texto para leer.</translation>
    </message>
    <message>
        <source>El PDF «%1» no té text, només imatges (potser és un document escanejat). Cal passar-lo abans per un programa de reconeixement de text (OCR).</source>
        <translation>El PDF «%1» no tiene texto, solo imágenes (quizá es un documento escaneado). Hay que pasarlo antes por un programa de reconocimiento de texto (OCR).</translation>
    </message>
    <message>
        <source>El fitxer «%1» no és un document que Veltrano sàpiga llegir (EPUB, ODT, DOCX, HTML, PDF o text).</source>
        <translation>El fichero «%1» no es un documento que Veltrano sepa leer (EPUB, ODT, DOCX, HTML, PDF o texto).</translation>
    </message>
    <message>
        <source>El document «%1» és massa gran: el que cal desempaquetar o el text que en surt passa dels límits de Veltrano, molt per sobre de qualsevol llibre. No s&apos;ha llegit.</source>
        <translation>El documento «%1» es demasiado grande: lo que hay que desempaquetar o el texto que sale de él pasa de los límites de Veltrano, muy por encima de cualquier libro. No se ha leído.</translation>
    </message>
    <message>
        <source>La lectura del document «%1» s&apos;ha interromput.</source>
        <translation>La lectura del documento «%1» se ha interrumpido.</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>No s&apos;ha pogut desar la llista de reproducció %1: %2</source>
        <translation>No se ha podido guardar la lista de reproducción %1: %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No s&apos;ha pogut desar el fitxer de configuració %1</source>
        <translation>No se ha podido guardar el fichero de configuración %1</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>no hi tens permís d&apos;escriptura</source>
        <translation>no tienes permiso de escritura</translation>
    </message>
    <message>
        <source>el disc és ple</source>
        <translation>el disco está lleno</translation>
    </message>
    <message>
        <source>el disc només es pot llegir</source>
        <translation>el disco es de solo lectura</translation>
    </message>
    <message>
        <source>una part del camí és un fitxer, no una carpeta</source>
        <translation>una parte de la ruta es un fichero, no una carpeta</translation>
    </message>
    <message>
        <source>ja hi ha un fitxer amb aquest nom, no una carpeta</source>
        <translation>ya hay un fichero con este nombre, no una carpeta</translation>
    </message>
    <message>
        <source>hi ha una carpeta amb aquest nom</source>
        <translation>hay una carpeta con este nombre</translation>
    </message>
    <message>
        <source>la carpeta on s&apos;havia de fer no existeix</source>
        <translation>la carpeta donde se tenía que crear no existe</translation>
    </message>
    <message>
        <source>el nom és massa llarg</source>
        <translation>el nombre es demasiado largo</translation>
    </message>
    <message>
        <source>error de lectura o escriptura al disc</source>
        <translation>error de lectura o escritura en el disco</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>No se puede abrir el fichero %1</translation>
    </message>
    <message>
        <source>El text %1 és massa gran: passa de %2 MB, més del que es pot convertir d&apos;una vegada amb la memòria d&apos;aquest ordinador.</source>
        <translation>El texto %1 es demasiado grande: pasa de %2 MB, más de lo que se puede convertir de una vez con la memoria de este ordenador.</translation>
    </message>
</context>
<context>
    <name>VeltranoConvert</name>
    <message>
        <source>Make every file again, even those an earlier run left whole and unchanged.</source>
        <translation>Vuelve a hacer todos los ficheros, incluso los que una conversión anterior dejó enteros y sin cambios.</translation>
    </message>
    <message>
        <source>cancelled; whole files left in %1: %2.</source>
        <translation>cancelado; ficheros enteros que quedan en %1: %2.</translation>
    </message>
    <message>
        <source>Write WAV files instead of MP3.</source>
        <translation>Escribe ficheros WAV en lugar de MP3.</translation>
    </message>
    <message>
        <source>One file for the whole text, without numbers.</source>
        <translation>Un solo fichero para todo el texto, sin números.</translation>
    </message>
    <message>
        <source>&quot;chapters&quot;: every chapter of the book starts a new file (a long chapter is still cut into pieces of about 10,000 characters; --single wins over this).</source>
        <translation>«chapters»: cada capítulo del libro empieza un fichero nuevo (un capítulo largo se sigue cortando en trozos de unos 10.000 caracteres; --single tiene preferencia).</translation>
    </message>
    <message>
        <source>--split takes &quot;chapters&quot;, not &quot;%1&quot;.</source>
        <translation>--split sólo admite &quot;chapters&quot;, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</source>
        <translation>Carpeta donde se crea la carpeta de salida (por omisión: la carpeta del fichero; la carpeta actual para la entrada estándar).</translation>
    </message>
    <message>
        <source>Voice, by description or id as --list-voices shows them, or a language code (ca, es, en-gb) for the first voice of that language.</source>
        <translation>Voz, por descripción o identificador tal como los muestra --list-voices, o un código de idioma (ca, es, en-gb) para la primera voz de ese idioma.</translation>
    </message>
    <message>
        <source>Speed from -10 to 10 (0 is normal).</source>
        <translation>Velocidad de -10 a 10 (0 es la normal).</translation>
    </message>
    <message>
        <source>List the voices (id, language, description; tab-separated) and exit.</source>
        <translation>Lista las voces (identificador, idioma, descripción; separados por tabuladores) y sale.</translation>
    </message>
    <message>
        <source>Speak nothing; print one line per output file: its path, the offset of its first character in the cleaned text and its length in characters (tab-separated).</source>
        <translation>No habla; escribe una línea por fichero de salida: la ruta, la posición de su primer carácter en el texto limpio y su longitud en caracteres (separados por tabuladores).</translation>
    </message>
    <message>
        <source>--rate takes a whole number from -10 to 10, not &quot;%1&quot;.</source>
        <translation>--rate necesita un número entero de -10 a 10, no &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>no input file given (see --help).</source>
        <translation>no se ha indicado ningún fichero de entrada (vea --help).</translation>
    </message>
    <message>
        <source>one input file at a time (see --help).</source>
        <translation>un solo fichero de entrada cada vez (vea --help).</translation>
    </message>
    <message>
        <source>piece %1 of %2, %3%</source>
        <translation>trozo %1 de %2, %3%</translation>
    </message>
    <message>
        <source>, about %1:%2 left</source>
        <translation>, quedan unos %1:%2</translation>
    </message>
    <message>
        <source>Cannot open file -</source>
        <translation>No se puede abrir el fichero -</translation>
    </message>
    <message>
        <source>no voice &quot;%1&quot; (see --list-voices).</source>
        <translation>no hay ninguna voz &quot;%1&quot; (vea --list-voices).</translation>
    </message>
    <message>
        <source>ignoring the stored speed: %1</source>
        <translation>no se tiene en cuenta la velocidad guardada: %1</translation>
    </message>
    <message>
        <source>Files converted. It took %1 seconds.</source>
        <translation>Conversión de ficheros terminada. He tardado: %1 segundos</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds NUL bytes or is mostly control characters); nothing was converted.</source>
        <translation>%1 no es un fichero de texto (tiene bytes nulos o es casi todo caracteres de control); no se ha convertido nada.</translation>
    </message>
    <message>
        <source>the text is empty: nothing to convert.</source>
        <translation>el texto está vacío: no hay nada que convertir.</translation>
    </message>
    <message>
        <source>not enough memory for this text; nothing more was done.</source>
        <translation>no hay memoria suficiente para este texto; no se ha hecho nada más.</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>no se ha podido escribir en la salida estándar: %1</translation>
    </message>
    <message>
        <source>Converts a document (EPUB, ODT, DOCX, HTML, PDF or plain text) to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</source>
        <translation>Convierte un documento (EPUB, ODT, DOCX, HTML, PDF o texto plano) en ficheros MP3 (o WAV) hablados de unos 10.000 caracteres cada uno, en una carpeta con el nombre del libro.</translation>
    </message>
    <message>
        <source>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name, empty text)
  2  the input could not be read, is damaged or encrypted, is too large or is not text
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</source>
        <translation>Códigos de salida:
  0  todos los ficheros escritos
  1  error de uso (opción desconocida, valor o nombre incorrecto, texto vacío)
  2  no se ha podido leer la entrada, está dañada o cifrada, es demasiado grande o no es texto
  3  todos los ficheros escritos, pero algunos trozos no tienen MP3 (se conserva el WAV)
  4  error de voz o de salida (se conservan los ficheros terminados antes)
</translation>
    </message>
    <message>
        <source>Name of the output folder and files (default: the document&apos;s title, else the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</source>
        <translation>Nombre de la carpeta y de los ficheros de salida (por omisión: el título del documento, o si no el nombre del fichero sin extensión; &quot;sensenom&quot; para la entrada estándar).</translation>
    </message>
    <message>
        <source>Document to convert (EPUB, ODT, DOCX, HTML, PDF or plain text), or - for standard input (plain text).</source>
        <translation>Documento que convertir (EPUB, ODT, DOCX, HTML, PDF o texto plano), o - para la entrada estándar (texto plano).</translation>
    </message>
    <message>
        <source>When the output folder holds another book&apos;s audio, or files not made for this text under the names to write, move them to the trash and convert (without it the run stops and touches nothing).</source>
        <translation>Si la carpeta de salida contiene el audio de otro libro, o archivos que no se han hecho para este texto con los nombres que se van a escribir, los mueve a la papelera y convierte (sin esta opción, se detiene sin tocar nada).</translation>
    </message>
    <message>
        <source>the folder %1 holds files not made for this text (%2); nothing was written.</source>
        <translation>la carpeta %1 tiene archivos que no se han hecho para este texto (%2); no se ha escrito nada.</translation>
    </message>
    <message>
        <source>the folder %1 holds the audiobook of &quot;%2&quot;; nothing was written.</source>
        <translation>la carpeta %1 contiene el audiolibro de «%2»; no se ha escrito nada.</translation>
    </message>
    <message>
        <source>Choose another --name or --output-dir, or give --replace to move its files to the trash and convert.</source>
        <translation>Elige otro --name u --output-dir, o usa --replace para mover sus archivos a la papelera y convertir.</translation>
    </message>
</context>
<context>
    <name>veltrano::WavFileSink</name>
    <message>
        <source>Cannot create the sound file &quot;%1&quot;: %2</source>
        <translation>No se puede crear el fichero de sonido &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot write the sound file &quot;%1&quot;: voices with different sample rates cannot speak into one file.</source>
        <translation>No se puede escribir el fichero de sonido &quot;%1&quot;: voces con frecuencias de muestreo distintas no pueden hablar en un mismo fichero.</translation>
    </message>
</context>
<context>
    <name>veltrano::Speech</name>
    <message>
        <source>Cannot read aloud: the sound server (PulseAudio) cannot be reached (%1).</source>
        <translation>No se puede leer en voz alta: no se llega al servidor de sonido (PulseAudio) (%1).</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) cannot be started: %1</source>
        <translation>No se puede poner en marcha el motor de voz (eSpeak NG): %1</translation>
    </message>
    <message>
        <source>The speech engine (eSpeak NG) has no voices installed.</source>
        <translation>El motor de voz (eSpeak NG) no tiene ninguna voz instalada.</translation>
    </message>
    <message>
        <source>Unknown voice &quot;%1&quot;.</source>
        <translation>Voz desconocida: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>S&apos;ha cancel·lat.</source>
        <translation>Se ha cancelado.</translation>
    </message>
    <message>
        <source>Cannot speak into the sound file: it is not open.</source>
        <translation>No se puede hablar dentro del fichero de sonido: no está abierto.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) cannot be started: %1</source>
        <translation>No se puede iniciar la voz catalana (Festival): %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) stopped unexpectedly (%1).</source>
        <translation>La voz catalana (Festival) se ha detenido inesperadamente (%1).</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) could not speak the text: %1</source>
        <translation>La voz catalana (Festival) no ha podido decir el texto: %1</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not start in time.</source>
        <translation>La voz catalana (Festival) no se ha iniciado a tiempo.</translation>
    </message>
    <message>
        <source>The Catalan voice (Festival) did not respond for %1 seconds and has been stopped.</source>
        <translation>La voz catalana (Festival) no ha respondido durante %1 segundos y se ha detenido.</translation>
    </message>
</context>
</TS>
