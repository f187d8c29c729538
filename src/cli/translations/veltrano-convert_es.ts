<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>ConversionDriver</name>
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
        <source>No s&apos;ha pogut crear la carpeta %1</source>
        <translation>No se ha podido crear la carpeta %1</translation>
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
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No s&apos;ha pogut desar el fitxer de configuració %1</source>
        <translation>No se ha podido guardar el fichero de configuración %1</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>No se puede abrir el fichero %1</translation>
    </message>
</context>
<context>
    <name>VeltranoConvert</name>
    <message>
        <source>Converts a text file to spoken MP3 (or WAV) files of about 10,000 characters each, in a folder named after the book.</source>
        <translation>Convierte un fichero de texto en ficheros MP3 (o WAV) hablados de unos 10.000 caracteres cada uno, en una carpeta con el nombre del libro.</translation>
    </message>
    <message>
        <source>Exit codes:
  0  all files written
  1  usage error (unknown option, bad value, bad name)
  2  the input could not be read
  3  all files written, but some pieces have no MP3 (their WAV kept)
  4  speech or output error (files finished before it are kept)
</source>
        <translation>Códigos de salida:
  0  todos los ficheros escritos
  1  error de uso (opción desconocida, valor o nombre incorrecto)
  2  no se ha podido leer la entrada
  3  todos los ficheros escritos, pero algunos trozos no tienen MP3 (se conserva el WAV)
  4  error de voz o de salida (se conservan los ficheros terminados antes)
</translation>
    </message>
    <message>
        <source>Name of the output folder and files (default: the file&apos;s name without extension; &quot;sensenom&quot; for standard input).</source>
        <translation>Nombre de la carpeta y de los ficheros de salida (por omisión: el nombre del fichero sin extensión; &quot;sensenom&quot; para la entrada estándar).</translation>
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
        <source>Folder in which the output folder is made (default: the file&apos;s folder; the current folder for standard input).</source>
        <translation>Carpeta donde se crea la carpeta de salida (por omisión: la carpeta del fichero; la carpeta actual para la entrada estándar).</translation>
    </message>
    <message>
        <source>Voice, by description or id as --list-voices shows them.</source>
        <translation>Voz, por descripción o identificador tal como los muestra --list-voices.</translation>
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
        <source>Text file to convert, or - for standard input.</source>
        <translation>Fichero de texto que convertir, o - para la entrada estándar.</translation>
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
</context>
<context>
    <name>veltrano::SpFileStream</name>
    <message>
        <source>Cannot create the sound file &quot;%1&quot;: %2</source>
        <translation>No se puede crear el fichero de sonido &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::SpVoice</name>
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
        <source>Cannot speak into the sound file: it is not open.</source>
        <translation>No se puede hablar dentro del fichero de sonido: no está abierto.</translation>
    </message>
</context>
</TS>
