<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="ca">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Crèdits de Veltrano</source>
        <translation>Créditos de Veltrano</translation>
    </message>
    <message>
        <source>Sóc el Pallasso Trovi :)</source>
        <translation>Soy el Payaso Trovi :)</translation>
    </message>
    <message>
        <source>Veltrano</source>
        <translation>Veltrano</translation>
    </message>
    <message>
        <source>Versió 15 - 26/01/2007</source>
        <translation>Versión 15 - 26/01/2007</translation>
    </message>
    <message>
        <source>Les victòries no venen només dels èxits aconseguits, sinó, i sobretot, de les dificultats superades</source>
        <translation>Las victorias no vienen sólo de los éxitos conseguidos, sino, y sobre todo, de las dificultades superadas</translation>
    </message>
    <message>
        <source>D&apos;acord</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Documents</source>
        <translation>&amp;Documentos</translation>
    </message>
    <message>
        <source>Fitxers &amp;recents</source>
        <translation>Archivos &amp;recientes</translation>
    </message>
    <message>
        <source>&amp;Obrir...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>Motor de veu</source>
        <translation>Motor de voz</translation>
    </message>
    <message>
        <source>La veu que llegeix el text i el converteix en fitxers d&apos;àudio</source>
        <translation>La voz que lee el texto y lo convierte en ficheros de audio</translation>
    </message>
    <message>
        <source>Velocitat de lectura</source>
        <translation>Velocidad de lectura</translation>
    </message>
    <message>
        <source>De -10, el més lent, a 10, el més ràpid</source>
        <translation>De -10, lo más lento, a 10, lo más rápido</translation>
    </message>
    <message>
        <source>Velocitat actual</source>
        <translation>Velocidad actual</translation>
    </message>
    <message>
        <source>Nom dels fitxers de veu</source>
        <translation>Nombre de los ficheros de voz</translation>
    </message>
    <message>
        <source>Nom de la carpeta i dels fitxers que fa la conversió</source>
        <translation>Nombre de la carpeta y de los ficheros que crea la conversión</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>El text que es llegeix o es converteix en fitxers d&apos;àudio</source>
        <translation>El texto que se lee o se convierte en ficheros de audio</translation>
    </message>
    <message>
        <source>O&amp;brir. Alt B</source>
        <translation>A&amp;brir. Alt B</translation>
    </message>
    <message>
        <source>Obrir</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Carrega un fitxer de text al quadre de text</source>
        <translation>Carga un fichero de texto en el cuadro de texto</translation>
    </message>
    <message>
        <source>&amp;Llegir. Alt L</source>
        <translation>&amp;Leer. Alt L</translation>
    </message>
    <message>
        <source>Llegir</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Llegeix en veu alta el quadre de text</source>
        <translation>Lee en voz alta el cuadro de texto</translation>
    </message>
    <message>
        <source>&amp;Parar. Alt P</source>
        <translation>&amp;Parar. Alt P</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Para la lectura</source>
        <translation>Para la lectura</translation>
    </message>
    <message>
        <source>A &amp;wav. Alt w</source>
        <translation>A &amp;wav. Alt W</translation>
    </message>
    <message>
        <source>A wav</source>
        <translation>A wav</translation>
    </message>
    <message>
        <source>Converteix el text en fitxers WAV</source>
        <translation>Convierte el texto en ficheros WAV</translation>
    </message>
    <message>
        <source>A &amp;EPUB. Alt E</source>
        <translation>A &amp;EPUB. Alt E</translation>
    </message>
    <message>
        <source>A EPUB</source>
        <translation>A EPUB</translation>
    </message>
    <message>
        <source>Converteix el text en un llibre EPUB que la veu llegeix frase per frase</source>
        <translation>Convierte el texto en un libro EPUB que la voz lee frase a frase</translation>
    </message>
    <message>
        <source>A &amp;MP3. Alt 3</source>
        <translation>A &amp;MP3. Alt M</translation>
    </message>
    <message>
        <source>A MP3</source>
        <translation>A MP3</translation>
    </message>
    <message>
        <source>Converteix el text en fitxers MP3</source>
        <translation>Convierte el texto en ficheros MP3</translation>
    </message>
    <message>
        <source>A M&amp;4B. Alt 4</source>
        <translation>A M&amp;4B. Alt 4</translation>
    </message>
    <message>
        <source>A M4B</source>
        <translation>A M4B</translation>
    </message>
    <message>
        <source>Converteix el text en un sol fitxer d&apos;audiollibre M4B, amb capítols i portada</source>
        <translation>Convierte el texto en un solo archivo de audiolibro M4B, con capítulos y portada</translation>
    </message>
    <message>
        <source>&amp;Crèdits. Alt C</source>
        <translation>&amp;Créditos. Alt C</translation>
    </message>
    <message>
        <source>Crèdits</source>
        <translation>Créditos</translation>
    </message>
    <message>
        <source>Mostra els crèdits del programa</source>
        <translation>Muestra los créditos del programa</translation>
    </message>
    <message>
        <source>&amp;Sortir. Alt S</source>
        <translation>&amp;Salir. Alt S</translation>
    </message>
    <message>
        <source>Sortir</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Surt del programa</source>
        <translation>Sale del programa</translation>
    </message>
    <message>
        <source>&amp;Velocitat de lectura</source>
        <translation>&amp;Velocidat de lectura</translation>
    </message>
    <message>
        <source>&amp;Opcions</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>Més ràpid</source>
        <translation>Más deprisa</translation>
    </message>
    <message>
        <source>Més lent</source>
        <translation>Más lento</translation>
    </message>
    <message>
        <source>Només un únic fitxer wav o mp3</source>
        <translation>Sólo un único fichero wav o mp3</translation>
    </message>
    <message>
        <source>&amp;Subtítols</source>
        <translation>&amp;Subtítulos</translation>
    </message>
    <message>
        <source>Un fitxer per capítol</source>
        <translation>Un fichero por capítulo</translation>
    </message>
    <message>
        <source>Sense capçalera parlada</source>
        <translation>Sin cabecera hablada</translation>
    </message>
    <message>
        <source>Tria el mo&amp;tor de veu:</source>
        <translation>Escoge el mo&amp;tor de voz:</translation>
    </message>
    <message>
        <source>Veloc&amp;itat de lectura:</source>
        <translation>Veloc&amp;idad de lectura:</translation>
    </message>
    <message>
        <source>Nom dels &amp;fitxers de veu:</source>
        <translation>Nombre de los &amp;ficheros de voz:</translation>
    </message>
    <message>
        <source>Lle&amp;ngua</source>
        <translation>Le&amp;ngua</translation>
    </message>
    <message>
        <source>&amp;Pronunciació...</source>
        <translation>&amp;Pronunciación...</translation>
    </message>
    <message>
        <source>P&amp;auses...</source>
        <translation>P&amp;ausas...</translation>
    </message>
    <message>
        <source>Lect&amp;ura</source>
        <translation>Lect&amp;ura</translation>
    </message>
    <message>
        <source>&amp;Llegir</source>
        <translation>&amp;Leer</translation>
    </message>
    <message>
        <source>Pa&amp;usa</source>
        <translation>Pa&amp;usa</translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation>&amp;Parar</translation>
    </message>
    <message>
        <source>Frase &amp;anterior</source>
        <translation>Frase &amp;anterior</translation>
    </message>
    <message>
        <source>Frase &amp;següent</source>
        <translation>Frase &amp;siguiente</translation>
    </message>
    <message>
        <source>Paràgraf an&amp;terior</source>
        <translation>Párrafo an&amp;terior</translation>
    </message>
    <message>
        <source>Paràgraf següe&amp;nt</source>
        <translation>Párrafo siguie&amp;nte</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Veltrano -  Treballant</source>
        <translation>Veltrano -  Trabajando</translation>
    </message>
    <message>
        <source>Progrés de la conversió</source>
        <translation>Progreso de la conversión</translation>
    </message>
    <message>
        <source>Cancel·la</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>PronunciationDialog</name>
    <message>
        <source>Pronunciació</source>
        <translation>Pronunciación</translation>
    </message>
    <message>
        <source>Com s&apos;han de dir les paraules i abreviatures del text. Les teves regles s&apos;apliquen abans que les del programa.</source>
        <translation>Cómo se tienen que decir las palabras y abreviaturas del texto. Tus reglas se aplican antes que las del programa.</translation>
    </message>
    <message>
        <source>Es diu</source>
        <translation>Se dice</translation>
    </message>
    <message>
        <source>Paraula sencera</source>
        <translation>Palabra entera</translation>
    </message>
    <message>
        <source>Expressió regular</source>
        <translation>Expresión regular</translation>
    </message>
    <message>
        <source>Llengua</source>
        <translation>Lengua</translation>
    </message>
    <message>
        <source>&amp;Afegeix</source>
        <translation>&amp;Añadir</translation>
    </message>
    <message>
        <source>&amp;Esborra</source>
        <translation>&amp;Borrar</translation>
    </message>
    <message>
        <source>E&amp;scolta</source>
        <translation>E&amp;scuchar</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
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
        <translation>Uso: veltrano [OPCIÓN] [ARCHIVO]
Lee textos en voz alta y los convierte en archivos de audio WAV o MP3.

Opciones:
  -h, --help     muestra esta ayuda y sale
  -v, --version  muestra la versión del programa y sale
  --             lo que sigue es el archivo, aunque empiece por «-»

Sin ARCHIVO se abre la ventana principal. Un archivo .veltrano se convierte en
archivos MP3 dentro de una carpeta con su nombre, junto al archivo, sin ninguna
pregunta, y el programa termina cuando la conversión ha terminado. Cualquier
otro documento (EPUB, ODT, DOCX, HTML, PDF o texto) se abre en la ventana, como
con el botón Abrir. Si el programa ya está abierto, el archivo pasa a la copia
abierta.

Para convertir sin ventana: veltrano-convert (vea «man veltrano-convert»).
</translation>
    </message>
    <message>
        <source>Veltrano ja és en marxa i no ha pres el fitxer %1: %2</source>
        <translation>Veltrano ya está en marcha y no ha tomado el fichero %1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::AccessibleTexts</name>
    <message>
        <source>%1 suggestions</source>
        <translation>%1 sugerencias</translation>
    </message>
    <message>
        <source>checked</source>
        <translation>marcado</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>no marcado</translation>
    </message>
    <message>
        <source>New rule %1 of %2: %3</source>
        <translation>Regla nueva %1 de %2: %3</translation>
    </message>
    <message>
        <source>Throw away the changes to the pronunciation rules?</source>
        <translation>¿Quiere descartar los cambios de las reglas de pronunciación?</translation>
    </message>
</context>
<context>
    <name>veltrano::ConversionQueue</name>
    <message>
        <source>%1: no s&apos;ha convertit: %2</source>
        <translation>%1: no se ha convertido: %2</translation>
    </message>
    <message>
        <source>%1: convertit a %2, però hi ha peces sense MP3</source>
        <translation>%1: convertido en %2, pero hay trozos sin MP3</translation>
    </message>
    <message>
        <source>%1: cancel·lat</source>
        <translation>%1: cancelado</translation>
    </message>
    <message numerus="yes">
        <source>%1: convertit a %2, %n fitxer(s)</source>
        <translation>
            <numerusform>%1: convertido en %2, %n fichero</numerusform>
            <numerusform>%1: convertido en %2, %n ficheros</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>veltrano::DocumentOpener</name>
    <message>
        <source>Llibres EPUB (*.epub)</source>
        <translation>Libros EPUB (*.epub)</translation>
    </message>
    <message>
        <source>Documents de text d&apos;OpenDocument (*.odt)</source>
        <translation>Documentos de texto de OpenDocument (*.odt)</translation>
    </message>
    <message>
        <source>Documents de Word (*.docx)</source>
        <translation>Documentos de Word (*.docx)</translation>
    </message>
    <message>
        <source>Pàgines web (*.html *.htm *.xhtml)</source>
        <translation>Páginas web (*.html *.htm *.xhtml)</translation>
    </message>
    <message>
        <source>Documents PDF (*.pdf)</source>
        <translation>Documentos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Fitxers de text (*.txt)</source>
        <translation>Ficheros de texto (*.txt)</translation>
    </message>
    <message>
        <source>Textos de Veltrano (*.veltrano)</source>
        <translation>Textos de Veltrano (*.veltrano)</translation>
    </message>
    <message>
        <source>Tots els documents (%1)</source>
        <translation>Todos los documentos (%1)</translation>
    </message>
    <message>
        <source>Tots els fitxers (*)</source>
        <translation>Todos los ficheros (*)</translation>
    </message>
    <message>
        <source>El fitxer %1 és massa gran per a la memòria d&apos;aquest ordinador. No s&apos;ha carregat.</source>
        <translation>El fichero %1 es demasiado grande para la memoria de este ordenador. No se ha cargado.</translation>
    </message>
    <message>
        <source>El fitxer %1 no sembla un text: té caràcters nuls o és gairebé tot caràcters de control. Si el carregues, es llegirà com a soroll.

El vols carregar igualment?</source>
        <translation>El fichero %1 no parece un texto: tiene caracteres nulos o es casi todo caracteres de control. Si lo cargas, se leerá como ruido.

¿Quieres cargarlo igualmente?</translation>
    </message>
    <message>
        <source>El fitxer %1 no és un text: té caràcters nuls o és gairebé tot caràcters de control. No s&apos;ha convertit res.</source>
        <translation>El fichero %1 no es un texto: tiene caracteres nulos o es casi todo caracteres de control. No se ha convertido nada.</translation>
    </message>
    <message>
        <source>no és un text (té caràcters nuls o és gairebé tot caràcters de control)</source>
        <translation>no es un texto (tiene caracteres nulos o es casi todo caracteres de control)</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>&amp;Continua</source>
        <translation>&amp;Continuar</translation>
    </message>
    <message>
        <source>Pa&amp;usa</source>
        <translation>Pa&amp;usa</translation>
    </message>
    <message>
        <source>Conversió de fitxers acabada. He trigat: %1 segons</source>
        <translation>Conversión de ficheros acabada. He tardado: %1 segundos</translation>
    </message>
    <message>
        <source>El document és en «%1»: el llegeix la veu %2.</source>
        <translation>El documento está en «%1»: lo lee la voz %2.</translation>
    </message>
    <message>
        <source>El document és en «%1», però no hi ha cap veu instal·lada d&apos;aquesta llengua: llegeix %2.</source>
        <translation>El documento está en «%1», pero no hay ninguna voz instalada de esa lengua: lo lee %2.</translation>
    </message>
    <message>
        <source>Obre la carpeta</source>
        <translation>Abrir la carpeta</translation>
    </message>
    <message>
        <source>Carpeta: %1
Fitxers: %2
Durada total: %3</source>
        <translation>Carpeta: %1
Ficheros: %2
Duración total: %3</translation>
    </message>
    <message>
        <source>Conversió cancel·lada. Fitxers escrits: %1.
Carpeta: %2</source>
        <translation>Conversión cancelada. Ficheros escritos: %1.
Carpeta: %2</translation>
    </message>
    <message>
        <source>Llibres de la cua:</source>
        <translation>Libros de la cola:</translation>
    </message>
    <message>
        <source>El text és buit: no hi ha res per convertir.</source>
        <translation>El texto está vacío: no hay nada que convertir.</translation>
    </message>
</context>
<context>
    <name>veltrano::PausesDialog</name>
    <message>
        <source>Pauses</source>
        <translation>Pausas</translation>
    </message>
    <message>
        <source>Silenci afegit abans de cada frase, en mil·lisegons, segons el que la separa de l&apos;anterior, a més de la pausa pròpia de la veu després de cada frase. 0 no n&apos;afegeix.</source>
        <translation>Silencio añadido antes de cada frase, en milisegundos, según lo que la separa de la anterior, además de la pausa propia de la voz después de cada frase. 0 no añade nada.</translation>
    </message>
    <message>
        <source>Entre &amp;frases d&apos;un paràgraf:</source>
        <translation>Entre &amp;frases de un párrafo:</translation>
    </message>
    <message>
        <source>Entre &amp;paràgrafs:</source>
        <translation>Entre &amp;párrafos:</translation>
    </message>
    <message>
        <source>Abans d&apos;un &amp;capítol:</source>
        <translation>Antes de un &amp;capítulo:</translation>
    </message>
    <message>
        <source>Després d&apos;un &amp;títol:</source>
        <translation>Después de un &amp;título:</translation>
    </message>
</context>
<context>
    <name>veltrano::ProgressWindow</name>
    <message>
        <source>S&apos;està cancel·lant…</source>
        <translation>Cancelando…</translation>
    </message>
    <message>
        <source>La conversió ha acabat.</source>
        <translation>La conversión ha terminado.</translation>
    </message>
    <message>
        <source>En espera: %1</source>
        <translation>En espera: %1</translation>
    </message>
    <message>
        <source>S&apos;està escrivint: %1</source>
        <translation>Escribiendo: %1</translation>
    </message>
    <message>
        <source>%1% fet</source>
        <translation>%1% hecho</translation>
    </message>
    <message>
        <source>, en queden uns %1</source>
        <translation>, quedan unos %1</translation>
    </message>
    <message>
        <source>Temps: %1</source>
        <translation>Tiempo: %1</translation>
    </message>
    <message>
        <source>Peça %1 de %2</source>
        <translation>Pieza %1 de %2</translation>
    </message>
    <message>
        <source>Darrer pas: muntant el llibre (peça %1 de %2)</source>
        <translation>Último paso: montando el libro (pieza %1 de %2)</translation>
    </message>
    <message>
        <source>Convertint «%1»</source>
        <translation>Convirtiendo «%1»</translation>
    </message>
    <message>
        <source>Fets:</source>
        <translation>Hechos:</translation>
    </message>
</context>
<context>
    <name>veltrano::PronunciationDialog</name>
    <message>
        <source>Totes</source>
        <translation>Todas</translation>
    </message>
    <message>
        <source>La regla %1 té un tabulador o un salt de línia; treu-lo abans de desar.</source>
        <translation>La regla %1 tiene un tabulador o un salto de línea; quítalo antes de guardar.</translation>
    </message>
    <message>
        <source>La regla %1 no es pot desar: %2.</source>
        <translation>La regla %1 no se puede guardar: %2.</translation>
    </message>
    <message>
        <source>No s&apos;han pogut desar les regles de pronunciació a %1: %2</source>
        <translation>No se han podido guardar las reglas de pronunciación en %1: %2</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut crear la carpeta %1</source>
        <translation>no se ha podido crear la carpeta %1</translation>
    </message>
</context>
<context>
    <name>veltrano::RecentFiles</name>
    <message>
        <source>Fitxers recents</source>
        <translation>Archivos recientes</translation>
    </message>
    <message>
        <source>Els darrers documents oberts</source>
        <translation>Los últimos documentos abiertos</translation>
    </message>
    <message>
        <source>Cap fitxer recent</source>
        <translation>Ningún archivo reciente</translation>
    </message>
    <message>
        <source>El fitxer %1 ja no existeix: s&apos;ha mogut o esborrat. S&apos;ha tret de la llista de fitxers recents.</source>
        <translation>El archivo %1 ya no existe: se ha movido o borrado. Se ha quitado de la lista de archivos recientes.</translation>
    </message>
    <message>
        <source>%1 %2 (a %3)</source>
        <comment>number, file name, folder</comment>
        <translation>%1 %2 (en %3)</translation>
    </message>
</context>
<context>
    <name>veltrano::VoicePicker</name>
    <message>
        <source>Aquí es per triar el motor de veu</source>
        <translation>Aquí se elige el motor de voz</translation>
    </message>
    <message>
        <source>No hi ha cap veu instal·lada. Per instal·lar les veus d&apos;eSpeak NG, obriu un terminal i escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.</source>
        <translation>No hay ninguna voz instalada. Para instalar las voces de eSpeak NG, abra un terminal y escriba «sudo apt-get install espeak-ng-data»; después vuelva a abrir el programa.</translation>
    </message>
</context>
</TS>
