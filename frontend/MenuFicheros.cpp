/*
 * Browses a folder tree of saved games or sequences and previews, loads, saves or deletes files;
 * subclasses supply the header reading and the final operation. Selecting a line writes its name
 * into the edit box, and Aceptar builds the path from that box, not from the line. Questions run
 * through popups: the path waits in rutaPendiente until EventoPopup gets the answer. Activar takes
 * a snapshot of the settings, which leaving through "Salir" puts back. The relative and the
 * absolute folder name the same place and must change together.
 */
#include "frontend/MenuFicheros.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/Fichero.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "gui/EditBoxGUI.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/ListBoxGUI.h"

namespace {

constexpr const char* kLista = "ListaFicheros";
constexpr const char* kEdicion = "EditBox";
constexpr const char* kJugadores = "ListaJugadores";
constexpr const char* kEstiloImagen = "RT_EstiloMiniMapa";
constexpr const char* kEstiloSombra = "RT_EstiloMiniMapaSombra";
constexpr const char* kCarpetaDescripcion = "Mapas\\Descripcion";
constexpr const char* kPrefijoCarpeta = "<DIR> ";
constexpr const char* kNoValido = "LTEXT_MSG_NOMBRE_NO_VALIDO";
constexpr uint32_t kBlanco = 0xFFFFFFFF;
// The data of a list line: a folder or a file.
constexpr int32_t kLineaFichero = 0;
constexpr int32_t kLineaCarpeta = 1;
constexpr int32_t kTicksSegundo = 15;
constexpr int kLongTexto = 256;

bool EsSeparador(char c) {
    return c == '\\' || c == '/';
}

// The name after the last separator, without its extension.
void NombreSinExtension(const char* ruta, char* salida, size_t tamano) {
    CopiarTextoCortado(salida, tamano, DarNombreFichero(ruta));
    // Only the last extension goes: "uno.dos.gam" becomes "uno.dos".
    if (char* punto = std::strrchr(salida, '.')) {
        *punto = '\0';
    }
}

// Whether the last part of a listed folder is "..".
bool EsCarpetaPadre(const char* ruta) {
    const std::string_view nombre(DarNombreFichero(ruta));
    return nombre == ".." || nombre == "..\\" || nombre == "../";
}

void QuitarCarpetasPadre(CListaFicheros& lista) {
    for (auto* nodo = lista.DarCabeza(); nodo != nullptr;) {
        // Read first, because the node may be removed below and could not be asked for its
        // successor afterwards.
        auto* siguiente = nodo->siguiente;
        if (EsCarpetaPadre(nodo->elemento)) {
            // The path is freed while the node still leads to it.
            Liberar(nodo->elemento);
            lista.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// Whether a file can be opened for reading.
bool Existe(const char* ruta) {
    return ExisteFichero(ruta, nullptr);
}

}  // namespace

// --- the picture at a saved game's end ---

int CMenuFicheros::CLectorMiniatura::DarInfo(const char* /*nombre*/, int32_t* ancho,
                                            int32_t* alto, int32_t* bits) {
    *ancho = kAnchoMiniatura;
    *alto = kAltoMiniatura;
    *bits = 32;
    // No file is opened here: size and depth are constants, so a missing file gets the same answer
    // as a present one.
    return 0;
}

int CMenuFicheros::CLectorMiniatura::Leer(const char* nombre, void* pixeles) {
    char ruta[kLongTexto];
    CopiarTextoCortado(ruta, sizeof ruta, nombre != nullptr ? nombre : "");
    const size_t longitud = std::strlen(ruta);
    // A ".zzs" sequence has its picture in the saved game of the same name.
    if (longitud >= 3 && CompararSinMayusculas(ruta + longitud - 3, "zzs") == 0) {
        // Both extensions have three letters, so "uno.zzs" becomes "uno.gam" in place and the
        // terminator stays where it was.
        std::memcpy(ruta + longitud - 3, "gam", 3);
    }
    // Relative names are under the data root. A picture that is not the one saved stays black,
    // as for a save without one: read from the end of a cut file it would be another section's
    // bytes.
    static_cast<void>(LeerMiniaturaPartida(ruta, pixeles));
    return 0;
}

// --- the browser ---

CMenuFicheros::~CMenuFicheros() {
    LiberarListaFicheros(ficheros);
    LiberarListaFicheros(carpetas);
}

int32_t CMenuFicheros::Init(CGestorPantallas* gestor, const TDescControlGUI& desc, uint32_t flags,
                            const char* parametros) {
    if (CVentanaGUI::Init(gestor, desc, flags, parametros) != 0) {
        return 1;
    }
    // Both folder strings must end in a separator: Listar, RutaDeNombre and EntrarCarpeta append
    // names directly to them.
    CopiarTextoCortado(carpeta, sizeof carpeta, kCarpetaRaiz);
    const char* raiz = DarRaizDatos();
    const int escritos = std::snprintf(carpetaAbsoluta, sizeof carpetaAbsoluta, "%s\\%s",
                                       raiz != nullptr ? raiz : "", kCarpetaRaiz);
    rutaPendiente[0] = '\0';
    imagenPrevia[0] = '\0';
    // An absolute folder that had to be cut fails Init, since it would name another place.
    if (escritos < 0 || size_t(escritos) >= sizeof carpetaAbsoluta || Listar() != 0 ||
        lectorCabeceras.Init(nullptr, nullptr) != 0) {
        return 1;
    }
    CGestorRecursosGUI* recursos = DarGestor();
    // A picture loader that cannot start does not fail Init; the flag makes MostrarImagen go
    // without miniatures.
    imagenesIniciadas =
        imagenes.Init(&lectorMiniatura, recursos != nullptr ? recursos->DarRenderDevice() : nullptr,
                      recursos != nullptr ? recursos->DarDirectDraw() : nullptr) == 0;
    // Holds default settings until Activar takes the real snapshot.
    instantanea = CConfiguracion();
    return 0;
}

void CMenuFicheros::End() {
    lectorCabeceras.End();
    // Comes before imagenes.End and the window's End, because it detaches the styles from the
    // picture, removes the picture from imagenes and writes to child controls.
    LimpiarPrevia();
    LiberarListaFicheros(ficheros);
    LiberarListaFicheros(carpetas);
    imagenes.End();
    imagenesIniciadas = false;
    CVentanaGUI::End();
}

const char* CMenuFicheros::DarExtension() const {
    // The tests run in this order: saved games win over ".zzs", and ".sec" is what remains when
    // neither bit is set.
    if ((modo & kModoPartidas) != 0) return ".gam";
    if ((modo & kModoZZS) != 0) return ".zzs";
    return ".sec";
}

int32_t CMenuFicheros::Listar() {
    LiberarListaFicheros(ficheros);
    LiberarListaFicheros(carpetas);
    // The 8 extra bytes take the "*", a four-character extension and the terminator.
    char patron[kLongCarpeta + 8];
    std::snprintf(patron, sizeof patron, "%s*%s", carpeta, DarExtension());
    // Both old lists are already gone at this point, so a failed search leaves no folders listed
    // either.
    if (BuscarFicheros(patron, ficheros) != 0) {
        return 1;
    }
    ListarDirectorios(carpeta, carpetas);
    // In the top folder the way up is not offered; EntrarCarpeta refuses it there as well.
    if (CompararSinMayusculas(carpeta, kCarpetaRaiz) == 0) {
        QuitarCarpetasPadre(carpetas);
    }
    OrdenarPorFecha(ficheros, false);
    OrdenarPorFecha(carpetas, false);
    return 0;
}

// Puts back the settings as Activar found them. It works on a copy of the snapshot, since one
// showing may need it more than once: before a confirmed overwrite and again on "Salir".
void CMenuFicheros::RestaurarInstantanea() const {
    CConfiguracion& actual = *DarConfiguracion();
    CConfiguracion restaurada = instantanea;
    // What the settings own is not part of the snapshot: it stays as it is now.
    restaurada.jugadoresSkirmish = actual.jugadoresSkirmish;
    restaurada.numJugadoresSkirmish = actual.numJugadoresSkirmish;
    restaurada.JugadoresCPURed = actual.JugadoresCPURed;
    restaurada.MP_NUM_CPU = actual.MP_NUM_CPU;
    restaurada.jugadoresPartida = actual.jugadoresPartida;
    restaurada.numJugadoresPartida = actual.numJugadoresPartida;
    restaurada.MisionCampanya = actual.MisionCampanya;
    // Swapping hands the results over without copying them; actual is overwritten just below, so
    // what it receives in exchange does not matter.
    restaurada.ObjetivosResultado.swap(actual.ObjetivosResultado);
    restaurada.EstadisticasJugadores.swap(actual.EstadisticasJugadores);
    restaurada.SecuenciaGrabada.swap(actual.SecuenciaGrabada);
    // By now the copy carries the current pointers and counts. The snapshot's own could refer to
    // players or missions replaced since Activar.
    actual = std::move(restaurada);
}

void CMenuFicheros::Activar() {
    CVentanaGUI::Activar();
    instantanea = *DarConfiguracion();
    MostrarRuta();
    MostrarHijo(kJugadores, DarConfiguracion()->TipoPartida != kPartidaMision);
    RellenarLista();
    // Must come before SeleccionarRecordado, which ends in Seleccion and fills the preview again.
    LimpiarPrevia();
    SeleccionarRecordado();
    // A save is named by typing: the name box takes the keys at once, its text selected, so a
    // new name replaces the remembered one without a click first.
    if (EsGrabar()) {
        PonerFocoHijo(BuscarHijo(kEdicion));
    }
}

void CMenuFicheros::TextoRuta(const char* carpetaAbsoluta, char* salida, size_t tamano) {
    // Drops what stands before the first backslash, such as a drive: "C:\Juego\Uno\" shows as
    // "\Juego\Uno\". A path without a backslash shows nothing.
    const char* barra = std::strchr(carpetaAbsoluta, '\\');
    const std::string_view resto(barra != nullptr ? barra : "");
    CopiarTextoCortado(salida, std::min(tamano, size_t(kLongTextoRuta) + 1), resto);
    // The dots replace the last three characters kept, so the text never exceeds kLongTextoRuta. A
    // buffer too small for that length gets a plain cut without dots.
    if (resto.size() > size_t(kLongTextoRuta) && tamano > size_t(kLongTextoRuta)) {
        std::memcpy(salida + kLongTextoRuta - 3, "...", 3);
    }
}

void CMenuFicheros::MostrarRuta() const {
    char texto[kLongTextoRuta + 1];
    TextoRuta(carpetaAbsoluta, texto, sizeof texto);
    if (CControlGUI* barra = BuscarHijo("BarraPath")) {
        barra->PonerTexto(texto);
    }
}

void CMenuFicheros::RellenarLista() {
    auto* lista = Hijo<CListBoxGUI>(kLista);
    if (lista == nullptr) {
        return;
    }
    lista->Vaciar();
    for (CIteradorLista<char*> it(&carpetas); !it.Terminado(); it.Siguiente()) {
        const char* ruta = it.DarElemento();
        char texto[kLongTexto];
        std::snprintf(texto, sizeof texto, "%s%s", kPrefijoCarpeta, DarNombreFichero(ruta));
        char16_t textoAncho[kLongTexto];
        char16_t valor[kLongTexto];
        // The text is for the eye only: Seleccion and DobleClick work from the value, which keeps
        // the listed path, and tell folders from files by the line's data.
        lista->AnyadirLinea(CrearLineaListBox(AAnchoN(textoAncho, texto, kLongTexto),
                                              AAnchoN(valor, ruta, kLongTexto), kLineaCarpeta));
    }
    for (CIteradorLista<char*> it(&ficheros); !it.Terminado(); it.Siguiente()) {
        const char* ruta = it.DarElemento();
        char nombre[kLongTexto];
        NombreSinExtension(ruta, nombre, sizeof nombre);
        char16_t textoAncho[kLongTexto];
        char16_t valor[kLongTexto];
        lista->AnyadirLinea(CrearLineaListBox(AAnchoN(textoAncho, nombre, kLongTexto),
                                              AAnchoN(valor, ruta, kLongTexto), kLineaFichero));
    }
    if (lista->DarNumLineas() > 0) {
        lista->Seleccionar(0, true);
    }
}

void CMenuFicheros::SeleccionarRecordado() {
    auto* lista = Hijo<CListBoxGUI>(kLista);
    if (lista == nullptr || lista->DarNumLineas() == 0) {
        return;
    }
    const CConfiguracion& config = *DarConfiguracion();
    // Stays null for ".sec" sequences, which have no remembered name here; the first line is
    // chosen then.
    const char* recordado = nullptr;
    if ((modo & kModoPartidas) != 0) {
        recordado = EsGrabar() ? config.SAVE_GAME : config.LOAD_GAME;
    } else if ((modo & kModoZZS) != 0) {
        recordado = EsGrabar() ? config.SAVE_SEQUENCE : config.LOAD_SEQUENCE;
    }
    int32_t linea = 0;
    char ruta[kLongTexto];
    if (recordado != nullptr && recordado[0] != '\0' &&
        RutaConExtension(recordado, DarExtension(), ruta, sizeof ruta)) {
        // The listing names files under the data root; the remembered one may be a full path.
        const char* relativa = QuitarPrefijoRaiz(ruta);
        // A remembered file that is no longer listed gives a negative index, which max turns into
        // the first line.
        linea = std::max(lista->BuscarLinea(relativa != nullptr ? relativa : ruta, false), 0);
    }
    lista->Seleccionar(linea, true);
    // Brings the preview and the name box in step with the line just chosen.
    Seleccion();
}

void CMenuFicheros::PonerEdicion(const char* nombre) const {
    char16_t texto[kLongTexto];
    PonerTextoHijo(kEdicion, AAnchoN(texto, nombre, kLongTexto));
}

void CMenuFicheros::Seleccion() {
    const auto* lista = Hijo<CListBoxGUI>(kLista);
    const char16_t* valor = lista != nullptr ? lista->DarValorLinea(-1) : nullptr;
    // A folder, or no selection, empties the name box too, so Aceptar has no leftover file name to
    // act on.
    if (valor == nullptr || lista->DarDatoLinea(-1) == kLineaCarpeta) {
        LimpiarPrevia();
        PonerEdicion("");
        return;
    }
    char ruta[kLongTexto];
    AEstrechoN(ruta, valor, kLongTexto);
    static_cast<void>(MostrarPrevia(ruta));
    MostrarRuta();
    char nombre[kLongTexto];
    NombreSinExtension(ruta, nombre, sizeof nombre);
    PonerEdicion(nombre);
}

// --- preview ---

void CMenuFicheros::FormatearTiempo(int32_t ticks, char* salida, size_t tamano) {
    // Negative ticks count as zero. For 54930 ticks this gives 3662 seconds, that is 1 hour, 1
    // minute and 2 seconds.
    const int32_t segundos = std::max(ticks, 0) / kTicksSegundo;
    std::snprintf(salida, tamano, "%2d:%2d:%2d", segundos / 3600, segundos / 60 % 60,
                  segundos % 60);
    // The fields are padded with spaces to two places; " 1: 1: 2" becomes "01:01:02".
    std::replace(salida, salida + std::strlen(salida), ' ', '0');
}

int32_t CMenuFicheros::MostrarPrevia(const char* fichero) {
    // Runs while imagenPrevia still names the old picture, which it needs to release it.
    LimpiarPrevia();
    TCabeceraPartida cabecera;
    const int32_t leida = LeerCabecera(fichero, &cabecera);
    // Called even when the header could not be read: outside description mode the miniature is
    // still tried. The null pointer tells MostrarImagen that there is no header.
    MostrarImagen(fichero, leida == 0 ? &cabecera : nullptr);
    if (leida == 0) {
        MostrarCabecera(cabecera);
    }
    return leida;
}

void CMenuFicheros::MostrarImagen(const char* fichero, const TCabeceraPartida* cabecera) {
    CGestorRecursosGUI* recursos = DarGestor();
    if (cabecera != nullptr && recursos != nullptr) {
        if (CEstiloGUI* estilo = recursos->DarEstilo(kEstiloImagen)) {
            estilo->colorFondo = kBlanco;
            // DarEstilo hands out a hold on the style, which is given back once the colour is set.
            recursos->LiberarEstilo(estilo);
        }
    }
    if ((modo & kModoDescripcion) != 0) {
        if (cabecera == nullptr) {
            return;
        }
        char mapa[kLongTexto];
        // The picture is found by the map's bare name: a scenario file called "Norte" with some
        // extension shows "Mapas\Descripcion\Norte.tga".
        NombreSinExtension(cabecera->escenario, mapa, sizeof mapa);
        const int escritos = std::snprintf(imagenPrevia, sizeof imagenPrevia, "%s\\%s.tga",
                                           kCarpetaDescripcion, mapa);
        // A name cut to fit would name another picture: a map name that long shows none.
        if (escritos < 0 || size_t(escritos) >= sizeof imagenPrevia) {
            imagenPrevia[0] = '\0';
            return;
        }
        CGestorRecursosGUI::DefinirEstiloGUI(recursos, kEstiloImagen, imagenPrevia);
        CGestorRecursosGUI::DefinirEstiloGUI(recursos, kEstiloSombra, imagenPrevia);
        MostrarHijo("MiniMapa", true);
        MostrarHijo("Screenshot", false);
        return;
    }
    // The saved file's own path serves as the picture name; lectorMiniatura takes the miniature
    // out of that file. The name is kept even if loading fails, so LimpiarPrevia still clears up
    // after it.
    CopiarTextoCortado(imagenPrevia, sizeof imagenPrevia, fichero);
    CImagen* imagen = nullptr;
    if (imagenesIniciadas && imagenes.Cargar(imagenPrevia, true, false, false, &imagen) == 0) {
        CGestorRecursosGUI::DefinirEstiloGUIConImagen(recursos, &imagenes, kEstiloImagen,
                                                      imagenPrevia);
        CGestorRecursosGUI::DefinirEstiloGUIConImagen(recursos, &imagenes, kEstiloSombra,
                                                      imagenPrevia);
    }
    MostrarHijo("MiniMapa", false);
    MostrarHijo("Screenshot", true);
}

void CMenuFicheros::MostrarCabecera(const TCabeceraPartida& cabecera) const {
    if (CControlGUI* nombre = BuscarHijo("NombreMision")) {
        nombre->PonerTexto(cabecera.nombreMision);
    }
    char tiempo[32];
    FormatearTiempo(cabecera.tick, tiempo, sizeof tiempo);
    char16_t texto[kLongTexto];
    PonerTextoHijo("TiempoMision", AAnchoN(texto, tiempo, kLongTexto));
    PonerTextoHijo("Fecha", AAnchoN(texto, cabecera.fecha, kLongTexto));
    PonerTextoHijo("Hora", AAnchoN(texto, cabecera.hora, kLongTexto));
    if (auto* jugadores = Hijo<CListBoxGUI>(kJugadores)) {
        // The names are only appended; LimpiarPrevia emptied the list at the start of
        // MostrarPrevia.
        for (const TNombreJugadorPartida& jugador : cabecera.jugadores) {
            jugadores->AnyadirLinea(CrearLineaListBox(jugador.nombre, jugador.nombre, 0));
        }
    }
}

void CMenuFicheros::LimpiarPrevia() {
    CGestorRecursosGUI* recursos = DarGestor();
    // An empty name means that no picture is set, so repeated calls and End skip this part.
    if (imagenPrevia[0] != '\0') {
        // The same mode test as in MostrarImagen, so the styles are undone the way they were set.
        if ((modo & kModoDescripcion) != 0) {
            CGestorRecursosGUI::DefinirEstiloGUI(recursos, kEstiloImagen, nullptr);
            CGestorRecursosGUI::DefinirEstiloGUI(recursos, kEstiloSombra, nullptr);
        } else {
            // Both styles let go of the picture before it is removed from imagenes.
            CGestorRecursosGUI::DefinirEstiloGUIConImagen(recursos, &imagenes, kEstiloImagen, "");
            CGestorRecursosGUI::DefinirEstiloGUIConImagen(recursos, &imagenes, kEstiloSombra, "");
            // A file saved again under the same name must be read again.
            imagenes.Quitar(imagenPrevia);
        }
        imagenPrevia[0] = '\0';
    }
    for (const char* texto : {"NombreMision", "TiempoMision", "Fecha", "Hora"}) {
        PonerTextoHijo(texto, u"");
    }
    if (auto* jugadores = Hijo<CListBoxGUI>(kJugadores)) {
        jugadores->Vaciar();
    }
}

// --- names ---

bool CMenuFicheros::LimpiarNombre(const char16_t* texto, char* nombre, size_t tamano) {
    const std::u16string_view vista(texto != nullptr ? texto : u"");
    // A name that is too long is refused, not cut. The output buffer must have room for at least
    // kLongRutaPendiente characters.
    if (vista.size() >= size_t(kLongRutaPendiente) || tamano < size_t(kLongRutaPendiente)) {
        nombre[0] = '\0';
        return false;
    }
    char crudo[kLongRutaPendiente];
    AEstrechoN(crudo, texto, kLongRutaPendiente);
    LimpiarTexto(nombre, crudo, true);
    for (char* c = nombre; *c != '\0'; c++) {
        // The dot is replaced as well: "mapa.1" becomes "mapa_1", so RutaDeNombre does not mistake
        // ".1" for an extension, and a typed name cannot hold ".." or a separator.
        if (std::strchr("\\/:*?\"<>|.", *c) != nullptr) {
            *c = '_';
        }
    }
    return nombre[0] != '\0';
}

bool CMenuFicheros::RutaDeNombre(const char* nombre, char* ruta, size_t tamano) const {
    char completa[kLongCarpeta * 2];
    if (EsRutaAbsoluta(nombre)) {
        CopiarTextoCortado(completa, sizeof completa, nombre);
    } else {
        const char* raiz = DarRaizDatos();
        std::snprintf(completa, sizeof completa, "%s\\%s%s", raiz != nullptr ? raiz : "", carpeta,
                      nombre);
    }
    // The name's own extension: from its last dot when no separator follows it.
    char* punto = std::strrchr(completa, '.');
    if (punto != nullptr && std::strpbrk(punto, "\\/") == nullptr) {
        *punto = '\0';
    }
    const int escritos = std::snprintf(ruta, tamano, "%s%s", completa, DarExtension());
    // The path must also fit kLongRutaPendiente, because it may be copied to rutaPendiente to wait
    // for an answer.
    return escritos > 0 && size_t(escritos) < std::min(tamano, size_t(kLongRutaPendiente));
}

void CMenuFicheros::Rechazar() {
    // With the bit cleared, a later popup answer cannot act on a path from an earlier attempt.
    modo &= ~kModoPendiente;
    static_cast<void>(AbrirPopup(kPopupError, 1, "DialogoError", kNoValido));
}

bool CMenuFicheros::NombreEdicion(char* nombre, size_t tamano) {
    const CControlGUI* edicion = BuscarHijo(kEdicion);
    const bool valido = LimpiarNombre(edicion != nullptr ? edicion->DarTexto() : nullptr, nombre,
                                      tamano);
    // The cleaned name goes back into the box, so the user sees the name that will really be used.
    PonerEdicion(nombre);
    if (!valido) {
        Rechazar();
    }
    return valido;
}

bool CMenuFicheros::RutaEdicion(char* ruta, size_t tamano) {
    char nombre[kLongRutaPendiente];
    if (!NombreEdicion(nombre, sizeof nombre)) {
        return false;
    }
    if (!RutaDeNombre(nombre, ruta, tamano)) {
        Rechazar();
        return false;
    }
    // Marks that a valid path was built. EventoPopup and Borrar ask for this bit before they touch
    // rutaPendiente.
    modo |= kModoPendiente;
    return true;
}

// --- operations ---

int32_t CMenuFicheros::LeerCabecera(const char* /*fichero*/, TCabeceraPartida* /*cabecera*/) {
    // The defaults of these five operations report failure. A subclass overrides those its mode
    // uses; an unsupported save ends in the error popup of Grabar.
    return 1;
}
int32_t CMenuFicheros::CargarPartida(const char* /*ruta*/) {
    return 1;
}
int32_t CMenuFicheros::GrabarPartida(const char* /*ruta*/) {
    return 1;
}
int32_t CMenuFicheros::CargarSecuencia(const char* /*ruta*/) {
    return 1;
}
int32_t CMenuFicheros::GrabarSecuencia(const char* /*ruta*/) {
    return 1;
}

void CMenuFicheros::Cerrar() {
    TEventoGUI evento;
    evento.origen = BuscarHijo("Salir");
    evento.valor = 1;
    if (evento.origen != nullptr) {
        // Goes straight to the controller, not through NotificarEvento, so this way of closing
        // does not restore the snapshot.
        static_cast<void>(PasarAlControlador(evento));
    }
}

void CMenuFicheros::Aceptar() {
    char ruta[kLongRutaPendiente];
    if (RutaEdicion(ruta, sizeof ruta)) {
        ProcesarRuta(ruta);
    }
}

void CMenuFicheros::ProcesarRuta(const char* ruta) {
    if (!EsGrabar()) {
        Cargar(ruta);
    } else if (Existe(ruta)) {
        // The caller's buffer is gone by the time the popup is answered, so the path is kept in
        // the object.
        CopiarTextoCortado(rutaPendiente, sizeof rutaPendiente, ruta);
        static_cast<void>(
            AbrirPopup(kPopupConfirmar, 2, "DialogoConfirmacion", "LTEXT_MSG_SOBREESCRIBIR"));
    } else {
        Grabar(ruta);
    }
}

void CMenuFicheros::Grabar(const char* ruta) {
    const int32_t resultado = EsSecuencia() ? GrabarSecuencia(ruta) : GrabarPartida(ruta);
    if (resultado != 0) {
        static_cast<void>(AbrirPopup(kPopupError, 1, "DialogoError", "LTEXT_MSG_IMPOSIBLE_GRABAR"));
    }
}

void CMenuFicheros::Cargar(const char* ruta) {
    if (!Existe(ruta)) {
        // Shares its popup type with the overwrite question but has one button. EventoPopup tells
        // them apart by EsGrabar, so this answer only clears the name and closes the popup.
        static_cast<void>(
            AbrirPopup(kPopupConfirmar, 1, "DialogoError", "LTEXT_MSG_FICHERO_NO_EXISTE"));
        return;
    }
    if (!EsSecuencia()) {
        static_cast<void>(CargarPartida(ruta));
        return;
    }
    // The replay screen shows it as the sequence's total time.
    const CControlGUI* tiempo = BuscarHijo("TiempoMision");
    // Copied before the sequence is requested, from the text the preview left in the control.
    AEstrechoN(DarConfiguracion()->TiempoSecuencia,
               tiempo != nullptr ? tiempo->DarTexto() : nullptr, CConfiguracion::kLongTexto);
    static_cast<void>(CargarSecuencia(ruta));
}

void CMenuFicheros::PedirBorrado() {
    char ruta[kLongRutaPendiente];
    // An invalid name has already raised its popup in RutaEdicion; a file that does not exist is
    // passed over without a message.
    if (!RutaEdicion(ruta, sizeof ruta) || !Existe(ruta)) {
        return;
    }
    CopiarTextoCortado(rutaPendiente, sizeof rutaPendiente, ruta);
    static_cast<void>(
        AbrirPopup(kPopupBorrar, 2, "DialogoConfirmacion", "LTEXT_MSG_CONFIRMAR_BORRADO"));
}

void CMenuFicheros::Borrar() {
    // Only a file of the browser's own folder tree goes, and never through a climbing name.
    const bool dentro = EmpiezaPorCarpeta(rutaPendiente, carpetaAbsoluta,
                                          std::strlen(carpetaAbsoluta) - 1) &&
                        std::strstr(rutaPendiente, "..") == nullptr;
    // The folder was compared without its trailing separator, hence the length minus one. An
    // unfinished or rejected name also stops here, through the pending bit.
    if ((modo & kModoPendiente) != 0 && dentro) {
        static_cast<void>(BorrarFichero(rutaPendiente));
        // The folder is read again from disk, so a file that could not be deleted shows up again.
        // Seleccion then replaces the preview, which may still be that of the deleted file.
        static_cast<void>(Listar());
        RellenarLista();
        Seleccion();
    }
}

// Returns true when the event was used up by a popup; with false, NotificarEvento goes on to treat
// it as an ordinary menu event.
bool CMenuFicheros::EventoPopup(const TEventoGUI& evento) {
    const int32_t tipo = DarTipoPopup();
    if (tipo == kPopupError) {
        // The name box saying that the opening popup took its focus is no answer to it.
        if (DeControl(evento, kEdicion) && evento.tipo == kEventoWidget &&
            evento.valor == kEditBoxFocoPerdido) {
            return false;
        }
        // Apart from the lost focus, whatever event arrives dismisses an error, and the rejected
        // name is cleared.
        PonerEdicion("");
        CerrarPopup(kPopupError);
        return true;
    }
    if (tipo != kPopupConfirmar && tipo != kPopupBorrar) {
        return false;
    }
    const bool aceptar = EsActivacion(evento) && DeControl(evento, "AceptarDialogo");
    const bool cancelar = EsActivacion(evento) && DeControl(evento, "CancelarDialogo");
    if (!aceptar && !cancelar) {
        return false;
    }
    if (tipo == kPopupConfirmar) {
        // Clearing the box loses nothing, since the path to write is in rutaPendiente.
        PonerEdicion("");
        CerrarPopup(kPopupConfirmar);
        // The missing-file notice uses the same popup type while loading, so EsGrabar keeps its
        // answer from starting a save.
        if (aceptar && EsGrabar() && (modo & kModoPendiente) != 0) {
            RestaurarInstantanea();
            Grabar(rutaPendiente);
        }
        return true;
    }
    CerrarPopup(kPopupBorrar);
    if (aceptar) {
        Borrar();
    }
    return true;
}

// --- folders ---

bool CMenuFicheros::EntrarCarpeta(const char* ruta) {
    // The new paths are built in local buffers, so a refusal leaves the current folder as it was.
    char nueva[kLongCarpeta];
    char nuevaAbsoluta[kLongCarpeta];
    if (EsCarpetaPadre(ruta)) {
        // Never above the top folder.
        if (CompararSinMayusculas(carpeta, kCarpetaRaiz) == 0) {
            return false;
        }
        CopiarTextoCortado(nueva, sizeof nueva, carpeta);
        CopiarTextoCortado(nuevaAbsoluta, sizeof nuevaAbsoluta, carpetaAbsoluta);
        for (char* texto : {nueva, nuevaAbsoluta}) {
            texto[std::strlen(texto) - 1] = '\0';
            char* barra = std::strrchr(texto, '\\');
            barra[1] = '\0';
        }
    } else {
        char nombre[kLongCarpeta];
        CopiarTextoCortado(nombre, sizeof nombre, DarNombreFichero(ruta));
        const size_t largo = std::strlen(nombre);
        // A listed folder may end in a separator; it goes, since one is added below.
        if (largo > 0 && EsSeparador(nombre[largo - 1])) {
            nombre[largo - 1] = '\0';
        }
        const int a = std::snprintf(nueva, sizeof nueva, "%s%s\\", carpeta, nombre);
        const int b =
            std::snprintf(nuevaAbsoluta, sizeof nuevaAbsoluta, "%s%s\\", carpetaAbsoluta, nombre);
        // A folder whose path would not fit is refused rather than cut.
        if (nombre[0] == '\0' || a < 0 || b < 0 || size_t(a) >= sizeof nueva ||
            size_t(b) >= sizeof nuevaAbsoluta) {
            Rechazar();
            return false;
        }
    }
    // Past this point the move is certain, and both strings change before Listar and MostrarRuta
    // read them.
    CopiarTextoCortado(carpeta, sizeof carpeta, nueva);
    CopiarTextoCortado(carpetaAbsoluta, sizeof carpetaAbsoluta, nuevaAbsoluta);
    static_cast<void>(Listar());
    MostrarRuta();
    RellenarLista();
    Seleccion();
    return true;
}

void CMenuFicheros::DobleClick() {
    const auto* lista = Hijo<CListBoxGUI>(kLista);
    const char16_t* valor = lista != nullptr ? lista->DarValorLinea(-1) : nullptr;
    if (valor == nullptr) {
        return;
    }
    char ruta[kLongTexto];
    AEstrechoN(ruta, valor, kLongTexto);
    if (lista->DarDatoLinea(-1) == kLineaCarpeta) {
        static_cast<void>(EntrarCarpeta(ruta));
    } else if (!EsGrabar()) {
        // The header is read again first: a file without a readable one is not loaded, and Cargar
        // finds TiempoMision filled in for a sequence.
        if (MostrarPrevia(ruta) == 0) {
            Cargar(ruta);
        }
    } else if ((modo & kModoPendiente) != 0) {
        Aceptar();
    }
}

bool CMenuFicheros::NotificarEvento(const TEventoGUI& evento) {
    // An open popup sees the event before the menu's own controls do.
    if (EventoPopup(evento)) {
        return true;
    }
    if (DeControl(evento, "Salir")) {
        // The settings go back before the controller hears of the exit, so what it does next
        // already sees them restored.
        RestaurarInstantanea();
        return PasarAlControlador(evento);
    }
    if (DeControl(evento, kLista) && evento.tipo == kEventoWidget) {
        if (evento.valor == 1 || evento.valor == 3) {
            Seleccion();
        } else if (evento.valor == 2) {
            DobleClick();
        }
        // List events with other values stop here too and do not reach the controller.
        return true;
    }
    // Accepting in the name box does the same as the button, so a typed name needs no click.
    if ((DeControl(evento, "Aceptar") && EsActivacion(evento)) ||
        (DeControl(evento, kEdicion) && evento.tipo == kEventoAceptar)) {
        Aceptar();
        return true;
    }
    if (DeControl(evento, "Borrar") && EsActivacion(evento)) {
        PedirBorrado();
        return true;
    }
    return PasarAlControlador(evento);
}
