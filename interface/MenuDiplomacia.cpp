/*
 * Sets row controls beside the listed players and ties both to the game by the player's index in
 * the game's player list. The rows are built once the children exist; after that every tick reads
 * the alliance state again, so a press only sends an order and the row changes when the game's
 * state does. The chat recipient is kept by the interface: activation shows it, and choosing a
 * player or a group button writes it back.
 */
#include "interface/MenuDiplomacia.h"

#include <algorithm>

#include "gui/EstiloGUI.h"
#include "gui/ListBoxGUI.h"
#include "interface/FilaDiplomacia.h"
#include "interface/InterfazJuego.h"
#include "interface/ServiciosMenuJuego.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "platform/KeyCodes.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kJugadores = "ListaJugadores";
constexpr const char* kHistorico = "HistoricoChat";
constexpr const char* kEstiloFila = "EstiloFilaDiplomacia";
// The recipient buttons and the chat recipient each stands for.
struct TBotonDestinatario {
    const char* nombre;
    int32_t tipo;
};
constexpr TBotonDestinatario kBotones[] = {
    {"Todos", CHAT_TODOS},
    {"Aliados", CHAT_ALIADOS},
    {"Enemigos", CHAT_ENEMIGOS},
};
// The rows stand this far right of the player list, as wide as a box, a bar and a mark.
constexpr int32_t kSeparacionFilas = 8;
constexpr int32_t kAnchoFila = 140;

// The player of that index of the game's player list; null past its end.
TJugador* JugadorDeIndice(int32_t indice) {
    int32_t i = 0;
    for (CIteradorLista<TJugador*> it(&DarDiplomacia().jugadores); !it.Terminado();
         it.Siguiente(), i++) {
        if (i == indice) return it.DarElemento();
    }
    return nullptr;
}

// Gives 0 for a null civilization or a colour index outside 0 to 7, so kColores is read only
// within its eight entries.
uint32_t ColorDe(const CCivilizacion* civilizacion) {
    const int32_t indice = civilizacion != nullptr ? civilizacion->DarIndiceColor() : -1;
    return indice >= 0 && indice < 8 ? CMenuDiplomacia::kColores[indice] : 0;
}

}  // namespace

CCivilizacion* CMenuDiplomacia::CivilizacionDeJugador(int32_t indice) {
    const TJugador* jugador = JugadorDeIndice(indice);
    const CMundo* mundo = DarDiplomacia().mundo;
    // Callers have to expect null: it also comes back while the game has no world.
    if (jugador == nullptr || mundo == nullptr) return nullptr;
    return mundo->BuscarCivilizacion(jugador->DarPrimeraCivilizacion());
}

// The order decides. An alliance already made hides requests still on record, and the direction of
// a request tells asked from offered: local to otra is ALIANZA_PEDIDA, otra to local
// ALIANZA_OFRECIDA. With both on record it is ALIANZA_PEDIDA.
int32_t CMenuDiplomacia::EstadoAlianza(const CCivilizacion* local, const CCivilizacion* otra) {
    if (local == nullptr || otra == nullptr) return ALIANZA_NINGUNA;
    if (CivilizacionesAliadas(local, otra)) return ALIANZA_HECHA;
    if (HaySolicitudAlianza(local, otra)) return ALIANZA_PEDIDA;
    if (HaySolicitudAlianza(otra, local)) return ALIANZA_OFRECIDA;
    return ALIANZA_NINGUNA;
}

// --- the players ---

void CMenuDiplomacia::HijosCreados() {
    CMenuVentana::HijosCreados();
    RellenarJugadores();
}

// Every player but the local one, in the game's order, with the row of its index.
void CMenuDiplomacia::RellenarJugadores() {
    auto* lista = Hijo<CListBoxGUI>(kJugadores);
    if (lista == nullptr) return;
    lista->Vaciar();
    const TJugador* local = DarJugadorLocal();
    int32_t indice = 0;
    for (CIteradorLista<TJugador*> it(&DarDiplomacia().jugadores); !it.Terminado();
         it.Siguiente(), indice++) {
        const TJugador* jugador = it.DarElemento();
        if (jugador == local || CivilizacionDeJugador(indice) == nullptr) continue;
        // The row goes first: the number of lines so far is the line about to be added.
        CrearFila(indice, lista->DarNumLineas());
        lista->AnyadirLinea(CrearLineaListBox(jugador->nombre, jugador->nombre, indice));
    }
}

void CMenuDiplomacia::CrearFila(int32_t indice, int32_t linea) {
    const auto* lista = Hijo<CListBoxGUI>(kJugadores);
    const CEstiloGUI* estilo = lista->DarEstilo();
    const int32_t alto = lista->DarAltoLinea();
    const int32_t margen = estilo != nullptr ? estilo->padY : 0;
    const int32_t rect[4] = {lista->DarX() + lista->DarAncho() + kSeparacionFilas,
                             lista->DarY() + margen + linea * alto, kAnchoFila,
                             std::max(alto - 2, 1)};
    TDescControlGUI desc;
    desc.padre = this;
    desc.rect = rect;
    desc.nombre = CFilaDiplomacia::kNombre;
    // The player index, not the line, is what Tick and PulsarFila read back to find the
    // civilization.
    desc.id = indice;
    desc.nombreEstilo = kEstiloFila;
    auto* fila = new CFilaDiplomacia;
    if (fila->Init(desc, ST_NORMAL | F_TABSTOP, nullptr) != 0) {
        // It is not yet a child of the window, so it is freed here; the player keeps the line
        // without a row.
        delete fila;
        return;
    }
    AnyadirHijo(fila);
}

void CMenuDiplomacia::Tick(uint32_t tiempo) {
    const CCivilizacion* local = DarCivilizacionLocal(0);
    for (CIteradorLista<CControlGUI*> it(&DarHijos()); !it.Terminado(); it.Siguiente()) {
        auto* fila = dynamic_cast<CFilaDiplomacia*>(it.DarElemento());
        if (fila == nullptr) continue;
        const CCivilizacion* otra = CivilizacionDeJugador(fila->DarId());
        const int32_t estado = EstadoAlianza(local, otra);
        // A request of the local player shows in the local colour, the other states in the other
        // player's.
        fila->PonerAlianza(estado, ColorDe(estado == ALIANZA_PEDIDA ? local : otra));
    }
    CMenuVentana::Tick(tiempo);
}

// A pressed row asks for the alliance, or breaks the one made or asked for.
void CMenuDiplomacia::PulsarFila(const CFilaDiplomacia& fila) const {
    const CInterfazJuego* interfaz = DarInterfazMenuJuego(this);
    CGestorRedJuego* gestor = interfaz != nullptr ? interfaz->DarGestorRed() : nullptr;
    const CCivilizacion* local = DarCivilizacionLocal(0);
    const CCivilizacion* otra = CivilizacionDeJugador(fila.DarId());
    if (!fila.Marcado() || gestor == nullptr || local == nullptr || otra == nullptr) return;
    // The orders take civilization indices as single bytes, so they must lie within 0 to 255.
    const auto a = uint8_t(local->DarIndice());
    const auto b = uint8_t(otra->DarIndice());
    const int32_t estado = EstadoAlianza(local, otra);
    // An offer from the other player falls to the else branch: it is answered with a request of
    // one's own.
    if (estado == ALIANZA_HECHA || estado == ALIANZA_PEDIDA) {
        gestor->DarOrdenRomperAlianza(a, b);
    } else {
        gestor->DarOrdenSolicitarAlianza(a, b);
    }
}

// --- the chat ---

void CMenuDiplomacia::Activar() {
    CMenuVentana::Activar();
    const CInterfazJuego* interfaz = DarInterfazMenuJuego(this);
    auto* lista = Hijo<CListBoxGUI>(kJugadores);
    const int32_t tipo = interfaz != nullptr ? interfaz->DarDestinatarioAlternativo() : CHAT_TODOS;
    // CHAT_JUGADOR belongs to no button, so it releases all three; the list shows that recipient
    // instead.
    MarcarDestinatarios(tipo);
    if (lista != nullptr) {
        const int32_t linea = tipo == CHAT_JUGADOR && interfaz != nullptr
                                  ? lista->BuscarLineaW(interfaz->DarNombreDestinatario(), true)
                                  : -1;
        // A recipient that is not a single player, or a name not found in the list, clears the
        // selection.
        linea >= 0 ? lista->Seleccionar(linea, true) : lista->QuitarSeleccion();
    }
    MostrarHistorico();
}

// The button of the recipient kind pressed, the others released.
void CMenuDiplomacia::MarcarDestinatarios(int32_t tipo) const {
    for (const TBotonDestinatario& boton : kBotones) {
        if (CControlGUI* control = BuscarHijo(boton.nombre)) {
            control->PonerEstado(boton.tipo == tipo ? ST_DOWN : ST_NORMAL);
        }
    }
}

// A snapshot: lines that arrive while the screen is open show at the next activation.
void CMenuDiplomacia::MostrarHistorico() const {
    const CInterfazJuego* interfaz = DarInterfazMenuJuego(this);
    auto* historico = Hijo<CListBoxGUI>(kHistorico);
    if (historico == nullptr) return;
    historico->Vaciar();
    if (interfaz != nullptr) {
        for (const std::u16string& linea : interfaz->DarLineasChat()) {
            historico->AnyadirLinea(CrearLineaListBox(linea.c_str(), linea.c_str(), 0));
        }
    }
    historico->QuitarSeleccion();
    historico->PonerPrimeraLinea(CListBoxGUI::kAlFinal);
}

// The recipient of the chat lines the player types from now on.
void CMenuDiplomacia::PonerDestinatario(int32_t tipo, const char16_t* nombre) const {
    CInterfazJuego* interfaz = DarInterfazMenuJuego(this);
    if (interfaz == nullptr) return;
    char16_t copia[kLongNombre];
    CopiarAncho(copia, nombre, kLongNombre);
    interfaz->PonerDestinatarioChat(tipo, copia);
    // Activar reads the kind back from here, so both setters go together.
    interfaz->PonerDestinatarioAlternativo(tipo);
}

void CMenuDiplomacia::ElegirJugador(const TEventoGUI& evento) {
    MarcarDestinatarios(-1);
    auto* lista = Hijo<CListBoxGUI>(kJugadores);
    const char16_t* nombre = lista->DarTextoLinea(-1);
    if (nombre != nullptr) PonerDestinatario(CHAT_JUGADOR, nombre);
    static_cast<void>(PasarAlControlador(evento));
    // With players listed, one stays selected: if none is after the controller has had the event,
    // the first line is.
    if (lista->DarSeleccion() < 0 && lista->DarNumLineas() > 0) lista->Seleccionar(0, true);
}

void CMenuDiplomacia::ElegirGrupo(int32_t tipo) {
    MarcarDestinatarios(tipo);
    if (auto* lista = Hijo<CListBoxGUI>(kJugadores)) lista->QuitarSeleccion();
    PonerDestinatario(tipo, u"");
}

// F9 is tried only when the window has not used the key.
bool CMenuDiplomacia::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    return CMenuVentana::TeclaPulsada(tecla, datos) ||
           CerrarConTecla(this, tecla, datos, plat::VK_F9);
}

bool CMenuDiplomacia::NotificarEvento(const TEventoGUI& evento) {
    if (evento.tipo == kEventoCancelar || DeControl(evento, "Salir")) {
        return PasarAlControlador(evento);
    }
    // Rows share one name, so they are known by their type; the id tells which player.
    if (const auto* fila = dynamic_cast<const CFilaDiplomacia*>(evento.origen)) {
        PulsarFila(*fila);
        return true;
    }
    if (DeControl(evento, kJugadores)) {
        ElegirJugador(evento);
        return true;
    }
    for (const TBotonDestinatario& boton : kBotones) {
        if (DeControl(evento, boton.nombre)) {
            ElegirGrupo(boton.tipo);
            return true;
        }
    }
    return PasarAlControlador(evento);
}
