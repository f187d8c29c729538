<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca" sourcelanguage="ca">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Crèdits de Veltrano</source>
        <translation>Crèdits de Veltrano</translation>
    </message>
    <message>
        <source>Sóc el Pallasso Trovi :)</source>
        <translation>Sóc el Pallasso Trovi :)</translation>
    </message>
    <message>
        <source>Veltrano</source>
        <translation>Veltrano</translation>
    </message>
    <message>
        <source>Versió 15 - 26/01/2007</source>
        <translation>Versió 15 - 26/01/2007</translation>
    </message>
    <message>
        <source>Les victòries no venen només dels èxits aconseguits, sinó, i sobretot, de les dificultats superades</source>
        <translation>Les victòries no venen només dels èxits aconseguits, sinó, i sobretot, de les dificultats superades</translation>
    </message>
    <message>
        <source>D&apos;acord</source>
        <translation>D&apos;acord</translation>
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
        <translation>Fitxers &amp;recents</translation>
    </message>
    <message>
        <source>&amp;Obrir...</source>
        <translation>&amp;Obrir...</translation>
    </message>
    <message>
        <source>Motor de veu</source>
        <translation>Motor de veu</translation>
    </message>
    <message>
        <source>La veu que llegeix el text i el converteix en fitxers d&apos;àudio</source>
        <translation>La veu que llegeix el text i el converteix en fitxers d&apos;àudio</translation>
    </message>
    <message>
        <source>Velocitat de lectura</source>
        <translation>Velocitat de lectura</translation>
    </message>
    <message>
        <source>De -10, el més lent, a 10, el més ràpid</source>
        <translation>De -10, el més lent, a 10, el més ràpid</translation>
    </message>
    <message>
        <source>Velocitat actual</source>
        <translation>Velocitat actual</translation>
    </message>
    <message>
        <source>Nom dels fitxers de veu</source>
        <translation>Nom dels fitxers de veu</translation>
    </message>
    <message>
        <source>Nom de la carpeta i dels fitxers que fa la conversió</source>
        <translation>Nom de la carpeta i dels fitxers que fa la conversió</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>El text que es llegeix o es converteix en fitxers d&apos;àudio</source>
        <translation>El text que es llegeix o es converteix en fitxers d&apos;àudio</translation>
    </message>
    <message>
        <source>O&amp;brir. Alt B</source>
        <translation>O&amp;brir. Alt B</translation>
    </message>
    <message>
        <source>Obrir</source>
        <translation>Obrir</translation>
    </message>
    <message>
        <source>Carrega un fitxer de text al quadre de text</source>
        <translation>Carrega un fitxer de text al quadre de text</translation>
    </message>
    <message>
        <source>&amp;Llegir. Alt L</source>
        <translation>&amp;Llegir. Alt L</translation>
    </message>
    <message>
        <source>Llegir</source>
        <translation>Llegir</translation>
    </message>
    <message>
        <source>Llegeix en veu alta el quadre de text</source>
        <translation>Llegeix en veu alta el quadre de text</translation>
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
        <translation>Converteix el text en fitxers WAV</translation>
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
        <translation>Converteix el text en un llibre EPUB que la veu llegeix frase per frase</translation>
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
        <translation>Converteix el text en fitxers MP3</translation>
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
        <translation>Converteix el text en un sol fitxer d&apos;audiollibre M4B, amb capítols i portada</translation>
    </message>
    <message>
        <source>&amp;Crèdits. Alt C</source>
        <translation>&amp;Crèdits. Alt C</translation>
    </message>
    <message>
        <source>Crèdits</source>
        <translation>Crèdits</translation>
    </message>
    <message>
        <source>Mostra els crèdits del programa</source>
        <translation>Mostra els crèdits del programa</translation>
    </message>
    <message>
        <source>&amp;Sortir. Alt S</source>
        <translation>&amp;Sortir. Alt S</translation>
    </message>
    <message>
        <source>Sortir</source>
        <translation>Sortir</translation>
    </message>
    <message>
        <source>Surt del programa</source>
        <translation>Surt del programa</translation>
    </message>
    <message>
        <source>&amp;Velocitat de lectura</source>
        <translation>&amp;Velocitat de lectura</translation>
    </message>
    <message>
        <source>&amp;Opcions</source>
        <translation>&amp;Opcions</translation>
    </message>
    <message>
        <source>Més ràpid</source>
        <translation>Més ràpid</translation>
    </message>
    <message>
        <source>Més lent</source>
        <translation>Més lent</translation>
    </message>
    <message>
        <source>Només un únic fitxer wav o mp3</source>
        <translation>Només un únic fitxer wav o mp3</translation>
    </message>
    <message>
        <source>&amp;Subtítols</source>
        <translation>&amp;Subtítols</translation>
    </message>
    <message>
        <source>Un fitxer per capítol</source>
        <translation>Un fitxer per capítol</translation>
    </message>
    <message>
        <source>Sense capçalera parlada</source>
        <translation>Sense capçalera parlada</translation>
    </message>
    <message>
        <source>Tria el mo&amp;tor de veu:</source>
        <translation>Tria el mo&amp;tor de veu:</translation>
    </message>
    <message>
        <source>Veloc&amp;itat de lectura:</source>
        <translation>Veloc&amp;itat de lectura:</translation>
    </message>
    <message>
        <source>Nom dels &amp;fitxers de veu:</source>
        <translation>Nom dels &amp;fitxers de veu:</translation>
    </message>
    <message>
        <source>Lle&amp;ngua</source>
        <translation>Lle&amp;ngua</translation>
    </message>
    <message>
        <source>&amp;Pronunciació...</source>
        <translation>&amp;Pronunciació...</translation>
    </message>
    <message>
        <source>P&amp;auses...</source>
        <translation>P&amp;auses...</translation>
    </message>
    <message>
        <source>Lect&amp;ura</source>
        <translation>Lect&amp;ura</translation>
    </message>
    <message>
        <source>&amp;Llegir</source>
        <translation>&amp;Llegir</translation>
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
        <translation>Frase &amp;següent</translation>
    </message>
    <message>
        <source>Paràgraf an&amp;terior</source>
        <translation>Paràgraf an&amp;terior</translation>
    </message>
    <message>
        <source>Paràgraf següe&amp;nt</source>
        <translation>Paràgraf següe&amp;nt</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Veltrano -  Treballant</source>
        <translation>Veltrano -  Treballant</translation>
    </message>
    <message>
        <source>Progrés de la conversió</source>
        <translation>Progrés de la conversió</translation>
    </message>
    <message>
        <source>Cancel·la</source>
        <translation>Cancel·la</translation>
    </message>
</context>
<context>
    <name>PronunciationDialog</name>
    <message>
        <source>Pronunciació</source>
        <translation>Pronunciació</translation>
    </message>
    <message>
        <source>Com s&apos;han de dir les paraules i abreviatures del text. Les teves regles s&apos;apliquen abans que les del programa.</source>
        <translation>Com s&apos;han de dir les paraules i abreviatures del text. Les teves regles s&apos;apliquen abans que les del programa.</translation>
    </message>
    <message>
        <source>Es diu</source>
        <translation>Es diu</translation>
    </message>
    <message>
        <source>Paraula sencera</source>
        <translation>Paraula sencera</translation>
    </message>
    <message>
        <source>Expressió regular</source>
        <translation>Expressió regular</translation>
    </message>
    <message>
        <source>Llengua</source>
        <translation>Llengua</translation>
    </message>
    <message>
        <source>&amp;Afegeix</source>
        <translation>&amp;Afegeix</translation>
    </message>
    <message>
        <source>&amp;Esborra</source>
        <translation>&amp;Esborra</translation>
    </message>
    <message>
        <source>E&amp;scolta</source>
        <translation>E&amp;scolta</translation>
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
        <source>Veltrano ja és en marxa i no ha pres el fitxer %1: %2</source>
        <translation>Veltrano ja és en marxa i no ha pres el fitxer %1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::AccessibleTexts</name>
    <message>
        <source>%1 suggestions</source>
        <translation>%1 suggeriments</translation>
    </message>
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
</context>
<context>
    <name>veltrano::ConversionQueue</name>
    <message>
        <source>%1: no s&apos;ha convertit: %2</source>
        <translation>%1: no s&apos;ha convertit: %2</translation>
    </message>
    <message>
        <source>%1: convertit a %2, però hi ha peces sense MP3</source>
        <translation>%1: convertit a %2, però hi ha peces sense MP3</translation>
    </message>
    <message>
        <source>%1: cancel·lat</source>
        <translation>%1: cancel·lat</translation>
    </message>
    <message numerus="yes">
        <source>%1: convertit a %2, %n fitxer(s)</source>
        <translation>
            <numerusform>%1: convertit a %2, %n fitxer</numerusform>
            <numerusform>%1: convertit a %2, %n fitxers</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>veltrano::DocumentOpener</name>
    <message>
        <source>Llibres EPUB (*.epub)</source>
        <translation>Llibres EPUB (*.epub)</translation>
    </message>
    <message>
        <source>Documents de text d&apos;OpenDocument (*.odt)</source>
        <translation>Documents de text d&apos;OpenDocument (*.odt)</translation>
    </message>
    <message>
        <source>Documents de Word (*.docx)</source>
        <translation>Documents de Word (*.docx)</translation>
    </message>
    <message>
        <source>Pàgines web (*.html *.htm *.xhtml)</source>
        <translation>Pàgines web (*.html *.htm *.xhtml)</translation>
    </message>
    <message>
        <source>Documents PDF (*.pdf)</source>
        <translation>Documents PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Fitxers de text (*.txt)</source>
        <translation>Fitxers de text (*.txt)</translation>
    </message>
    <message>
        <source>Textos de Veltrano (*.veltrano)</source>
        <translation>Textos de Veltrano (*.veltrano)</translation>
    </message>
    <message>
        <source>Tots els documents (%1)</source>
        <translation>Tots els documents (%1)</translation>
    </message>
    <message>
        <source>Tots els fitxers (*)</source>
        <translation>Tots els fitxers (*)</translation>
    </message>
    <message>
        <source>El fitxer %1 és massa gran per a la memòria d&apos;aquest ordinador. No s&apos;ha carregat.</source>
        <translation>El fitxer %1 és massa gran per a la memòria d&apos;aquest ordinador. No s&apos;ha carregat.</translation>
    </message>
    <message>
        <source>El fitxer %1 no sembla un text: té caràcters nuls o és gairebé tot caràcters de control. Si el carregues, es llegirà com a soroll.

El vols carregar igualment?</source>
        <translation>El fitxer %1 no sembla un text: té caràcters nuls o és gairebé tot caràcters de control. Si el carregues, es llegirà com a soroll.

El vols carregar igualment?</translation>
    </message>
    <message>
        <source>El fitxer %1 no és un text: té caràcters nuls o és gairebé tot caràcters de control. No s&apos;ha convertit res.</source>
        <translation>El fitxer %1 no és un text: té caràcters nuls o és gairebé tot caràcters de control. No s&apos;ha convertit res.</translation>
    </message>
    <message>
        <source>no és un text (té caràcters nuls o és gairebé tot caràcters de control)</source>
        <translation>no és un text (té caràcters nuls o és gairebé tot caràcters de control)</translation>
    </message>
</context>
<context>
    <name>veltrano::MainWindow</name>
    <message>
        <source>&amp;Continua</source>
        <translation>&amp;Continua</translation>
    </message>
    <message>
        <source>Pa&amp;usa</source>
        <translation>Pa&amp;usa</translation>
    </message>
    <message>
        <source>Conversió de fitxers acabada. He trigat: %1 segons</source>
        <translation>Conversió de fitxers acabada. He trigat: %1 segons</translation>
    </message>
    <message>
        <source>El document és en «%1»: el llegeix la veu %2.</source>
        <translation>El document és en «%1»: el llegeix la veu %2.</translation>
    </message>
    <message>
        <source>El document és en «%1», però no hi ha cap veu instal·lada d&apos;aquesta llengua: llegeix %2.</source>
        <translation>El document és en «%1», però no hi ha cap veu instal·lada d&apos;aquesta llengua: llegeix %2.</translation>
    </message>
    <message>
        <source>Obre la carpeta</source>
        <translation>Obre la carpeta</translation>
    </message>
    <message>
        <source>Carpeta: %1
Fitxers: %2
Durada total: %3</source>
        <translation>Carpeta: %1
Fitxers: %2
Durada total: %3</translation>
    </message>
    <message>
        <source>Conversió cancel·lada. Fitxers escrits: %1.
Carpeta: %2</source>
        <translation>Conversió cancel·lada. Fitxers escrits: %1.
Carpeta: %2</translation>
    </message>
    <message>
        <source>Llibres de la cua:</source>
        <translation>Llibres de la cua:</translation>
    </message>
    <message>
        <source>El text és buit: no hi ha res per convertir.</source>
        <translation>El text és buit: no hi ha res per convertir.</translation>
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
        <translation>Silenci afegit abans de cada frase, en mil·lisegons, segons el que la separa de l&apos;anterior, a més de la pausa pròpia de la veu després de cada frase. 0 no n&apos;afegeix.</translation>
    </message>
    <message>
        <source>Entre &amp;frases d&apos;un paràgraf:</source>
        <translation>Entre &amp;frases d&apos;un paràgraf:</translation>
    </message>
    <message>
        <source>Entre &amp;paràgrafs:</source>
        <translation>Entre &amp;paràgrafs:</translation>
    </message>
    <message>
        <source>Abans d&apos;un &amp;capítol:</source>
        <translation>Abans d&apos;un &amp;capítol:</translation>
    </message>
    <message>
        <source>Després d&apos;un &amp;títol:</source>
        <translation>Després d&apos;un &amp;títol:</translation>
    </message>
</context>
<context>
    <name>veltrano::ProgressWindow</name>
    <message>
        <source>S&apos;està cancel·lant…</source>
        <translation>S&apos;està cancel·lant…</translation>
    </message>
    <message>
        <source>La conversió ha acabat.</source>
        <translation>La conversió ha acabat.</translation>
    </message>
    <message>
        <source>En espera: %1</source>
        <translation>En espera: %1</translation>
    </message>
    <message>
        <source>S&apos;està escrivint: %1</source>
        <translation>S&apos;està escrivint: %1</translation>
    </message>
    <message>
        <source>%1% fet</source>
        <translation>%1% fet</translation>
    </message>
    <message>
        <source>, en queden uns %1</source>
        <translation>, en queden uns %1</translation>
    </message>
    <message>
        <source>Temps: %1</source>
        <translation>Temps: %1</translation>
    </message>
    <message>
        <source>Peça %1 de %2</source>
        <translation>Peça %1 de %2</translation>
    </message>
    <message>
        <source>Darrer pas: muntant el llibre (peça %1 de %2)</source>
        <translation>Darrer pas: muntant el llibre (peça %1 de %2)</translation>
    </message>
    <message>
        <source>Convertint «%1»</source>
        <translation>Convertint «%1»</translation>
    </message>
    <message>
        <source>Fets:</source>
        <translation>Fets:</translation>
    </message>
</context>
<context>
    <name>veltrano::PronunciationDialog</name>
    <message>
        <source>Totes</source>
        <translation>Totes</translation>
    </message>
    <message>
        <source>La regla %1 té un tabulador o un salt de línia; treu-lo abans de desar.</source>
        <translation>La regla %1 té un tabulador o un salt de línia; treu-lo abans de desar.</translation>
    </message>
    <message>
        <source>La regla %1 no es pot desar: %2.</source>
        <translation>La regla %1 no es pot desar: %2.</translation>
    </message>
    <message>
        <source>No s&apos;han pogut desar les regles de pronunciació a %1: %2</source>
        <translation>No s&apos;han pogut desar les regles de pronunciació a %1: %2</translation>
    </message>
    <message>
        <source>no s&apos;ha pogut crear la carpeta %1</source>
        <translation>no s&apos;ha pogut crear la carpeta %1</translation>
    </message>
</context>
<context>
    <name>veltrano::RecentFiles</name>
    <message>
        <source>Fitxers recents</source>
        <translation>Fitxers recents</translation>
    </message>
    <message>
        <source>Els darrers documents oberts</source>
        <translation>Els darrers documents oberts</translation>
    </message>
    <message>
        <source>Cap fitxer recent</source>
        <translation>Cap fitxer recent</translation>
    </message>
    <message>
        <source>El fitxer %1 ja no existeix: s&apos;ha mogut o esborrat. S&apos;ha tret de la llista de fitxers recents.</source>
        <translation>El fitxer %1 ja no existeix: s&apos;ha mogut o esborrat. S&apos;ha tret de la llista de fitxers recents.</translation>
    </message>
    <message>
        <source>%1 %2 (a %3)</source>
        <comment>number, file name, folder</comment>
        <translation>%1 %2 (a %3)</translation>
    </message>
</context>
<context>
    <name>veltrano::VoicePicker</name>
    <message>
        <source>Aquí es per triar el motor de veu</source>
        <translation>Aquí es per triar el motor de veu</translation>
    </message>
    <message>
        <source>No hi ha cap veu instal·lada. Per instal·lar les veus d&apos;eSpeak NG, obriu un terminal i escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.</source>
        <translation>No hi ha cap veu instal·lada. Per instal·lar les veus d&apos;eSpeak NG, obriu un terminal i escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.</translation>
    </message>
</context>
</TS>
