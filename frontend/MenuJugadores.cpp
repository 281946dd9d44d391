/*
 * Keeps the players of a game being set up, the rows of controls that show them and the chosen
 * map. The vector jugadores owns the players, while jugadorFila only points at them and is filled
 * without gaps up to filasUsadas. PrepararFilas has to find the controls before a created player
 * can be given a row by MostrarEnFilaNueva. Later changes are made in the player first and then
 * painted into the row. Reading a map fills info and can set the player limit, which
 * ReevaluarBotones checks against the current players.
 */
#include "frontend/MenuJugadores.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "frontend/BotonColorGUI.h"
#include "frontend/BotonEquipoGUI.h"
#include "frontend/Configuracion.h"
#include "frontend/MapaEstructurasGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/ListBoxGUI.h"

namespace {

constexpr const char* kCambioNombre = "CambioNombre";
constexpr const char* kListaMapas = "ListaMisiones";
constexpr const char* kEtiquetaMapa = "Mision";
constexpr const char* kEstiloSombra = "RT_EstiloMiniMapaSombra";
// Characters of the description box's text.
constexpr size_t kMaxDescripcion = 1024;

// A null control is accepted, so rows can be handled whole even when the window lacks some of
// their cells.
void Mostrar(CControlGUI* control, bool mostrar) {
    if (control != nullptr) {
        mostrar ? control->QuitarFlags(F_HIDDEN) : control->AnyadirFlags(F_HIDDEN);
    }
}

// The extension runs from the first dot, so "isla.mss" passes but "isla.v2.mss" does not; a name
// with no dot compares as empty and fails.
bool EsMss(const char* fichero) {
    const char* punto = fichero;
    while (*punto != '\0' && *punto != '.') {
        punto++;
    }
    return CompararSinMayusculas(punto, ".MSS") == 0;
}

}  // namespace

void CMenuJugadores::End() {
    jugadores.clear();
    for (auto& fila : filas) {
        std::fill(std::begin(fila), std::end(fila), nullptr);
    }
    // The rows hold plain pointers to the players just destroyed, so they are cleared together
    // with them.
    std::fill(std::begin(jugadorFila), std::end(jugadorFila), nullptr);
    cambioNombre = nullptr;
    filasUsadas = 0;
    CMenuVentana::End();
}

TJugadorMenu* CMenuJugadores::DarJugador(int32_t indice) const {
    return indice >= 0 && indice < DarNumJugadores() ? jugadores[size_t(indice)].get() : nullptr;
}

TJugadorMenu* CMenuJugadores::DarJugadorFila(int32_t fila) const {
    return fila >= 0 && fila < kMaxJugadoresMenu ? jugadorFila[fila] : nullptr;
}

CControlGUI* CMenuJugadores::DarControlFila(int32_t fila, int32_t columna) const {
    const bool dentro = fila >= 0 && fila < kMaxJugadoresMenu && columna >= 0 &&
                        columna < NUM_COLUMNAS;
    return dentro ? filas[fila][columna] : nullptr;
}

// The list holds borrowed pointers as they are now: it does not follow later additions, and a
// removed player leaves a dangling entry in it.
CJugadoresMenu CMenuJugadores::Lista() const {
    CJugadoresMenu lista;
    for (const auto& jugador : jugadores) {
        lista.push_back(jugador.get());
    }
    return lista;
}

// Also drops the current players, so it starts the menu from nothing. Each cell is found by its
// column's name followed by the row number from 0, so row 3 looks for names ending in "3"; one
// that is not found stays null.
void CMenuJugadores::PrepararFilas() {
    jugadores.clear();
    for (int32_t fila = 0; fila < kMaxJugadoresMenu; fila++) {
        for (int32_t columna = 0; columna < NUM_COLUMNAS; columna++) {
            char nombre[64];
            std::snprintf(nombre, sizeof nombre, "%s%d", kNombresColumnas[columna], int(fila));
            filas[fila][columna] = BuscarHijo(nombre);
        }
        jugadorFila[fila] = nullptr;
        MostrarFila(fila, false, false);
    }
    filasUsadas = 0;
    cambioNombre = Hijo<CEditBoxGUI>(kCambioNombre);
    Mostrar(cambioNombre, false);
    filaCambioNombre = -1;
}

// Returns null when memory runs out. The vector owns the player through a smart pointer, so the
// returned address stays good when the vector grows.
TJugadorMenu* CMenuJugadores::NuevoJugador() {
    auto* jugador = new (std::nothrow) TJugadorMenu;
    if (jugador != nullptr) {
        jugadores.emplace_back(jugador);
    }
    return jugador;
}

TJugadorMenu* CMenuJugadores::NuevoJugadorCPU() {
    // Taken before the new player exists, so its initial name, team and colour do not count as
    // used.
    const CJugadoresMenu lista = Lista();
    std::u16string nombre;
    do {
        // The counter is never turned back here: with the counter at 1 and "CPU1" taken, the
        // player becomes "CPU2" and the next search starts at 3.
        nombre = u"CPU" + NumeroAncho(contadorCPU++);
    } while (BuscarPorNombre(lista, nombre.c_str(), nullptr) != nullptr);
    TJugadorMenu* jugador = NuevoJugador();
    if (jugador == nullptr) {
        return nullptr;
    }
    CopiarAncho(jugador->nombre, nombre.c_str(), kLongTextoJugadorMenu);
    jugador->PonerRaza(PrimeraRaza());
    jugador->equipo = PrimerEquipoLibre(lista);
    // The player is added even when the search finds no free colour.
    static_cast<void>(BuscarColorLibre(lista, 0, true, &jugador->color));
    jugador->cpu = true;
    return jugador;
}

// The two kick columns need conKick as well; hiding a row hides them whatever conKick says.
void CMenuJugadores::MostrarFila(int32_t fila, bool mostrar, bool conKick) {
    for (int32_t columna = 0; columna < NUM_COLUMNAS; columna++) {
        const bool kick = columna == COL_MARCO_KICK || columna == COL_KICK;
        Mostrar(filas[fila][columna], mostrar && (conKick || !kick));
    }
}

// Rows are taken in order from the end of the used ones. The result is the row, or -1 for a null
// player or a full menu; the player then still exists, without a row.
int32_t CMenuJugadores::MostrarEnFilaNueva(TJugadorMenu* jugador, bool conKick) {
    if (jugador == nullptr || filasUsadas >= kMaxJugadoresMenu) {
        return -1;
    }
    const int32_t fila = filasUsadas++;
    jugadorFila[fila] = jugador;
    MostrarFila(fila, true, conKick);
    PintarFila(fila);
    return fila;
}

bool CMenuJugadores::OkVisible(const TJugadorMenu&) const {
    return true;
}

void CMenuJugadores::PintarFila(int32_t fila) {
    const TJugadorMenu* jugador = jugadorFila[fila];
    if (jugador == nullptr) {
        return;
    }
    if (CControlGUI* nombre = filas[fila][COL_JUGADOR]) {
        nombre->PonerTextoW(jugador->nombre);
    }
    if (auto* color = dynamic_cast<CBotonColorGUI*>(filas[fila][COL_COLOR])) {
        color->PonerColor(jugador->color);
    }
    if (CControlGUI* raza = filas[fila][COL_RAZA]) {
        raza->PonerTextoW(jugador->textoRaza);
    }
    Mostrar(filas[fila][COL_OK], OkVisible(*jugador));
    // All rows are refreshed, not just this one, since a team button also shows how many players
    // share the team.
    ActualizarEquipos();
}

void CMenuJugadores::LimpiarFila(int32_t fila) {
    jugadorFila[fila] = nullptr;
    if (CControlGUI* nombre = filas[fila][COL_JUGADOR]) {
        nombre->PonerTextoW(kNombreVacio);
    }
    if (CControlGUI* raza = filas[fila][COL_RAZA]) {
        raza->PonerTextoW(u"");
    }
    MostrarFila(fila, false, false);
}

void CMenuJugadores::QuitarJugador(TJugadorMenu* jugador) {
    const int32_t fila = FilaDeJugador(jugador);
    if (fila >= 0) {
        // The players below move up one row to keep the used rows without gaps: removing row 1 of
        // 4 moves rows 2 and 3 to 1 and 2, then clears row 3. This comes before the player is
        // destroyed, so no row is left pointing at it.
        for (int32_t i = fila; i + 1 < filasUsadas; i++) {
            jugadorFila[i] = jugadorFila[i + 1];
            PintarFila(i);
        }
        LimpiarFila(--filasUsadas);
    }
    std::erase_if(jugadores, [jugador](const auto& j) { return j.get() == jugador; });
    // The repainting above still counted the removed player, so the team totals are worked out
    // again.
    ActualizarEquipos();
}

// Goes by the control's address, because after IntercambiarFilas the number in a control's name
// may no longer be its row. Returns -1 when no row has it.
int32_t CMenuJugadores::FilaDeControl(const CControlGUI* control) const {
    for (int32_t fila = 0; fila < kMaxJugadoresMenu; fila++) {
        for (const CControlGUI* celda : filas[fila]) {
            if (celda != nullptr && celda == control) {
                return fila;
            }
        }
    }
    return -1;
}

int32_t CMenuJugadores::FilaDeJugador(const TJugadorMenu* jugador) const {
    for (int32_t fila = 0; fila < filasUsadas; fila++) {
        if (jugador != nullptr && jugadorFila[fila] == jugador) {
            return fila;
        }
    }
    return -1;
}

// The count runs over all players, including any without a row. Teams 1, 1 and 2 give their
// buttons the counts 2, 2 and 1.
void CMenuJugadores::ActualizarEquipos() {
    for (int32_t fila = 0; fila < filasUsadas; fila++) {
        auto* boton = dynamic_cast<CBotonEquipoGUI*>(filas[fila][COL_EQUIPO]);
        const TJugadorMenu* jugador = jugadorFila[fila];
        if (boton == nullptr || jugador == nullptr) {
            continue;
        }
        const auto cuenta = std::count_if(jugadores.begin(), jugadores.end(), [&](const auto& j) {
            return j->equipo == jugador->equipo;
        });
        boton->PonerEquipo(jugador->equipo, int32_t(cuenta));
    }
}

// The controls travel with their player: each pair trades place and size on the screen, then the
// pointers are swapped. Row a thus stays where it was on the screen but now uses the controls that
// were row b's, which already show the right player, so nothing needs repainting.
void CMenuJugadores::IntercambiarFilas(int32_t a, int32_t b) {
    for (int32_t columna = 0; columna < NUM_COLUMNAS; columna++) {
        CControlGUI* ca = filas[a][columna];
        CControlGUI* cb = filas[b][columna];
        if (ca != nullptr && cb != nullptr) {
            const int32_t rect[4] = {ca->DarX(), ca->DarY(), ca->DarAncho(), ca->DarAlto()};
            ca->PonerPosicion(cb->DarX(), cb->DarY());
            ca->PonerTamano(cb->DarAncho(), cb->DarAlto());
            cb->PonerPosicion(rect[0], rect[1]);
            cb->PonerTamano(rect[2], rect[3]);
        }
        std::swap(filas[a][columna], filas[b][columna]);
    }
    std::swap(jugadorFila[a], jugadorFila[b]);
}

// Brings players of one team into adjacent rows. Each row that differs from the one above is
// swapped with the first later row of that upper team, if there is one: teams 1, 2, 1, 2 become 1,
// 1, 2, 2. Other teams may change order, as 1, 2, 3, 1 becomes 1, 1, 3, 2. Each used row must have
// a player, as they are read without a check.
void CMenuJugadores::Reorganizar() {
    for (int32_t i = 1; i < filasUsadas; i++) {
        const int32_t equipo = jugadorFila[i - 1]->equipo;
        if (jugadorFila[i]->equipo == equipo) {
            continue;
        }
        for (int32_t j = i + 1; j < filasUsadas; j++) {
            if (jugadorFila[j]->equipo == equipo) {
                IntercambiarFilas(i, j);
                break;
            }
        }
    }
}

// The two limits differ: computer players can be added up to the menu's rows, even beyond the
// map's maximum, and "Aceptar" then stays disabled until enough players leave or a larger map is
// taken.
void CMenuJugadores::ReevaluarBotones() {
    const int32_t n = DarNumJugadores();
    HabilitarHijo("Aceptar", n >= 1 && n <= maxJugadores && VariosEquipos(Lista()));
    HabilitarHijo("AddCPU", n < kMaxJugadoresMenu);
}

void CMenuJugadores::PasoColor(int32_t fila, bool adelante) {
    TJugadorMenu* jugador = DarJugadorFila(fila);
    auto* boton = dynamic_cast<CBotonColorGUI*>(DarControlFila(fila, COL_COLOR));
    if (jugador == nullptr) {
        return;
    }
    // The search starts from the colour the button shows, or from the player's own when the row
    // has no colour button. With no free colour nothing changes.
    const int32_t desde = boton != nullptr ? boton->DarIndiceColor() : jugador->color;
    int32_t color = 0;
    if (BuscarColorLibre(Lista(), desde, adelante, &color)) {
        jugador->color = color;
        PintarFila(fila);
    }
}

void CMenuJugadores::PasoEquipoFila(int32_t fila, bool adelante) {
    if (TJugadorMenu* jugador = DarJugadorFila(fila)) {
        jugador->equipo = PasoEquipo(jugador->equipo, adelante);
        ActualizarEquipos();
    }
}

void CMenuJugadores::PasoRazaFila(int32_t fila, bool adelante) {
    TJugadorMenu* jugador = DarJugadorFila(fila);
    const CControlGUI* boton = DarControlFila(fila, COL_RAZA);
    if (jugador == nullptr) {
        return;
    }
    jugador->PonerRaza(PasoRaza(boton != nullptr ? boton->DarTexto() : jugador->textoRaza,
                                adelante));
    PintarFila(fila);
}

// One edit box serves all the rows: it is laid over the row's name cell, and filaCambioNombre
// remembers which player the text is for when it closes.
void CMenuJugadores::AbrirCambioNombre(int32_t fila) {
    const CControlGUI* boton = DarControlFila(fila, COL_JUGADOR);
    const TJugadorMenu* jugador = DarJugadorFila(fila);
    if (cambioNombre == nullptr || boton == nullptr || jugador == nullptr) {
        return;
    }
    cambioNombre->PonerPosicion(boton->DarX(), boton->DarY());
    cambioNombre->PonerTamano(boton->DarAncho(), boton->DarAlto());
    cambioNombre->PonerTextoW(jugador->nombre);
    Mostrar(cambioNombre, true);
    filaCambioNombre = fila;
    PonerFocoHijo(cambioNombre);
}

// True only when there is a new name to apply, so false covers both an event that does not close
// the box and a closing without a change. Enter and a lost focus both accept the text, while a
// cancel drops it. The output enter is written only once the box really closes, and nuevo only on
// true.
bool CMenuJugadores::CerrarCambioNombre(const TEventoGUI& evento, std::u16string* nuevo,
                                        bool* enter) {
    const bool cierra = evento.tipo == kEventoAceptar || evento.tipo == kEventoCancelar ||
                        (evento.tipo == kEventoWidget && evento.valor == kEditBoxFocoPerdido);
    // A box already hidden is ignored, which stops the second lost-focus report from being handled
    // as another closing.
    if (cambioNombre == nullptr || !cierra || cambioNombre->TieneFlags(F_HIDDEN)) {
        return false;
    }
    // Hidden first: giving the focus back makes the box report its lost focus once more.
    Mostrar(cambioNombre, false);
    *enter = evento.tipo == kEventoAceptar;
    const TJugadorMenu* jugador = DarJugadorFila(filaCambioNombre);
    if (*enter) {
        PonerFocoHijo(DarControlFila(filaCambioNombre, COL_JUGADOR));
    }
    const char16_t* texto = cambioNombre->DarTexto();
    // A name that differs only in letter case counts as unchanged: "Ana" typed over as "ANA" gives
    // false.
    if (evento.tipo == kEventoCancelar || jugador == nullptr || texto == nullptr ||
        texto[0] == u'\0' || CompararAnchoSinMayusculas(texto, jugador->nombre) == 0) {
        return false;
    }
    *nuevo = texto;
    return true;
}

// The file name is the line's value, not its visible text. The result is empty when there is no
// list or the line has no value.
std::string CMenuJugadores::FicheroLinea(int32_t linea) const {
    const auto* lista = Hijo<CListBoxGUI>(kListaMapas);
    const char16_t* valor = lista != nullptr ? lista->DarValorLinea(linea) : nullptr;
    if (valor == nullptr) {
        return {};
    }
    char fichero[256];
    return AEstrechoN(fichero, valor, int(sizeof fichero));
}

void CMenuJugadores::PonerEtiquetaMapa(const char* fichero) {
    char16_t nombre[256];
    PonerTextoHijo(kEtiquetaMapa, AAnchoN(nombre, NombreMapa(fichero), 256));
}

std::string CMenuJugadores::ElegirMapa(const char* guardado) {
    auto* lista = Hijo<CListBoxGUI>(kListaMapas);
    RellenarListaMapas(lista);
    int32_t linea = 0;
    if (lista != nullptr && guardado != nullptr && guardado[0] != '\0' && EsMss(guardado)) {
        char mayusculas[256];
        CopiarTextoCortado(mayusculas, sizeof mayusculas, guardado);
        char16_t ancho[256];
        const int32_t encontrada =
            lista->BuscarLineaW(AAnchoN(ancho, MayusculasEspanol(mayusculas), 256), false);
        linea = encontrada >= 0 ? encontrada : 0;
    }
    const std::string fichero = FicheroLinea(linea);
    CConfiguracion* config = DarConfiguracion();
    // Stored even when empty, so with no map to choose the settings do not keep an earlier one.
    CopiarTextoCortado(config->FASE, sizeof config->FASE, fichero);
    if (lista != nullptr && !fichero.empty()) {
        lista->Seleccionar(linea, true);
        PonerTextoHijo(kEtiquetaMapa, lista->DarTextoLinea(linea));
    }
    MostrarInfoMapa(fichero.c_str(), true);
    return fichero;
}

// Reads into a local, so a failed read leaves info and the limit as they were. Without tomarLimite
// the map is only looked at: with a limit of 4 and a file for 8, info describes the new file but
// keeps 4, maxJugadores is untouched, and limiteFichero receives 8.
bool CMenuJugadores::LeerMapa(const char* fichero, bool tomarLimite, int32_t* limiteFichero) {
    TInfoMapa leida;
    if (!LeerInfoMapa(fichero, &leida)) {
        return false;
    }
    const int32_t limite = leida.maxJugadores;
    *limiteFichero = limite;
    leida.maxJugadores = tomarLimite ? limite : info.maxJugadores;
    info = leida;
    if (tomarLimite) {
        maxJugadores = limite;
        ReevaluarBotones();
    }
    return true;
}

// The picture comes from info, so LeerMapa must have read the same file first. A map without a
// picture leaves the shadow style as it was.
void CMenuJugadores::CargarMiniMapa(const char* fichero, const char* control,
                                    const char* estiloSombra) {
    if (DarGestor() != nullptr && info.minimapa[0] != '\0') {
        CGestorRecursosGUI::DefinirEstiloGUI(DarGestor(), estiloSombra, info.minimapa);
    }
    if (auto* mapa = Hijo<CMapaEstructurasGUI>(control)) {
        mapa->Cargar(fichero);
    }
}

// The limit is a parameter because info may still hold another map's limit after a read that did
// not take it.
void CMenuJugadores::MostrarDescripcion(int32_t limite) {
    std::u16string texto =
        FormatearTextoMenu(::DarTexto("LTEXT_GUI_DESC_MISION"), NumeroAncho(limite));
    texto += ::DarTexto(info.descripcion[0] != '\0' ? info.descripcion : "LTEXT_GUI_NO_DESCRIPTION");
    // The minimum matters, as resize alone would pad a shorter text with null characters up to
    // 1024.
    texto.resize(std::min(texto.size(), kMaxDescripcion));
    PonerTextoHijo("DescMis", texto.c_str());
}

void CMenuJugadores::MostrarInfoMapa(const char* fichero, bool tomarLimite) {
    int32_t limite = 0;
    if (!LeerMapa(fichero, tomarLimite, &limite)) {
        return;
    }
    CargarMiniMapa(fichero, "MiniMapa", kEstiloSombra);
    MostrarDescripcion(limite);
}

// Finds the file behind the label, which holds only a map's name: each line's file is reduced to
// its name and compared without regard to case. The first match is selected and returned; with
// none the result is empty and the selection stays.
std::string CMenuJugadores::SeleccionarMapaDeEtiqueta() {
    auto* lista = Hijo<CListBoxGUI>(kListaMapas);
    const CControlGUI* etiqueta = BuscarHijo(kEtiquetaMapa);
    if (lista == nullptr || etiqueta == nullptr || etiqueta->DarTexto() == nullptr) {
        return {};
    }
    char texto[256];
    AEstrechoN(texto, etiqueta->DarTexto(), int(sizeof texto));
    for (int32_t linea = 0; linea < lista->DarNumLineas(); linea++) {
        const std::string fichero = FicheroLinea(linea);
        if (CompararSinMayusculas(NombreMapa(fichero.c_str()), texto) == 0) {
            lista->Seleccionar(linea, true);
            return fichero;
        }
    }
    return {};
}
