/*
 * Turns a button request into a placed child: a row with room is picked, then a column, then the
 * button is built and handed to the window as its child. The rows, the pushed list and the active
 * pointer all refer to such children without owning them, so they have to be emptied together, as
 * Vaciar does. The tabs and placeholders come from the layout and are looked up at each use, and a
 * missing one is passed over.
 */
#include "interface/PantallaOrdenes.h"

#include <memory>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "interface/BotonOrden.h"
#include "interface/PantallaInterfaz.h"

namespace {

// ST_NORMAL, F_TABSTOP, F_NOFOCUS and F_HASTOOLTIP.
constexpr uint32_t kFlagsBoton = 0x10090001;
constexpr int32_t kRetardoTooltip = 5;
// Indexed by tab number, so the order has to follow that of the tab buttons.
constexpr const char* kVacios[CPantallaOrdenes::kNumPestanyas] = {
    "BasicoVacio", "EspecificasVacio", "BuilderVacio"};

void PonerDeshabilitado(CControlGUI* control, bool deshabilitado) {
    if (deshabilitado) {
        control->AnyadirFlags(F_DISABLED);
    } else {
        control->QuitarFlags(F_DISABLED);
    }
}

}  // namespace

int32_t CPantallaOrdenes::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t nuevosFlags, const char* parametros) {
    if (CVentanaGUI::Init(gestor, desc, nuevosFlags, parametros) != 0) return 1;
    for (int32_t fila = 0; fila < kNumFilas; fila++) {
        filas[fila].clear();
        filas[fila].reserve(32);
        izquierda[fila] = derecha[fila] = 0;
    }
    pulsados.clear();
    activo = nullptr;
    pestanya = 0;
    return 0;
}

void CPantallaOrdenes::End() {
    // The row buttons are removed while the window still has its children; the base End comes
    // after.
    Vaciar();
    CVentanaGUI::End();
}

void CPantallaOrdenes::HijosCreados() {
    CVentanaGUI::HijosCreados();
    SeleccionarPestanya(0);
}

// A full row passes the button on to the next row, and that one on again when it is full too: a
// button passed on only once stood beyond the panel's right edge once two rows were full (a people
// that trains more than ten kinds). Nothing goes beyond the last row.
int32_t CPantallaOrdenes::ElegirFila(int32_t pedida) const {
    // A negative row counts as row 0. With rows 1 and 2 full, a request for row 1 runs on to 3 and
    // is brought back to 2, the last row; a request for row 7 also ends in row 2.
    int32_t fila = pedida < 0 ? 0 : pedida;
    while (fila < kNumFilas && int32_t(filas[fila].size()) >= kBotonesPorFila) fila++;
    return fila < kNumFilas ? fila : kNumFilas - 1;
}

// An explicit column wins over the mode. Otherwise the row's counters give the place: with one
// button already on the right, the next from the right gets 5 - 1 - 1 = 3, and with two on the
// left, the next from the left gets 2.
int32_t CPantallaOrdenes::ElegirColumna(const TBotonOrdenPedido& pedido, int32_t fila) const {
    if (pedido.columna != -1) return pedido.columna;
    if (pedido.modoColumna == 0) return izquierda[fila];
    if (pedido.modoColumna == 1) return kBotonesPorFila - 1 - derecha[fila];
    return pedido.columnaFija;
}

CBotonOrden* CPantallaOrdenes::CrearBoton(const TBotonOrdenPedido& pedido, int32_t fila,
                                          int32_t columna) {
    const char* nombreEstilo = CPantallaInterfaz::DarNombreEstilo(pedido.estilo);
    if (nombreEstilo == nullptr) return nullptr;
    // Places are measured from the panel's right and bottom edges, so the block keeps its corner
    // at any panel size. Column 4 starts at w + 136 - 182 = w - 46 and ends 14 pixels short of the
    // right edge; row 2 starts at h - 45 and also ends 14 short of the bottom.
    const int32_t rect[4] = {w + columna * kPasoX - kMargenDerecho,
                             fila * kPasoY + h - kMargenInferior, kAnchoBoton, kAltoBoton};
    TParametroOrden parametro{pedido.codigo, pedido.celda};
    TDescControlGUI desc;
    desc.padre = this;
    desc.rect = rect;
    desc.nombre = pedido.nombre;
    desc.id = 0;
    desc.nombreEstilo = nombreEstilo;
    desc.parametro = &parametro;
    // The packed cell is split into its halves: 0x00020001 gives column 1 and row 2.
    desc.texX = pedido.celda & 0xFFFF;
    desc.texY = (pedido.celda >> 16) & 0xFFFF;
    desc.tooltip = pedido.tooltip;
    uint32_t flagsBoton = kFlagsBoton;
    if (pedido.escuchaDerecho) flagsBoton |= F_LISTEN_RBUTTON;
    if (pedido.deshabilitado) flagsBoton |= F_DISABLED;
    auto boton = std::make_unique<CBotonOrden>();
    // On failure the unique_ptr frees the half-made button, and the caller sees null.
    if (boton->Init(desc, flagsBoton, nullptr) != 0) return nullptr;
    boton->PonerRetardoTooltip(kRetardoTooltip);
    // An explicit tooltip text wins: the index is then set to -1.
    boton->PonerIndiceTooltip(pedido.tooltip == nullptr ? pedido.indiceTooltip : -1);
    boton->PonerAutomatica(pedido.automatica);
    boton->PonerAutomaticaPosible(pedido.automaticaPosible ||
                                  CPantallaInterfaz::EsHabilidadAutomatica(pedido.nombre));
    // Ownership leaves here as a raw pointer; AnyadirBotonOrden passes it on to AnyadirHijo.
    return boton.release();
}

int32_t CPantallaOrdenes::AnyadirBotonOrden(const TBotonOrdenPedido& pedido) {
    const int32_t fila = ElegirFila(pedido.fila);
    CBotonOrden* boton = CrearBoton(pedido, fila, ElegirColumna(pedido, fila));
    // Nothing has been counted or stored yet, so a failed button leaves the row and its counters
    // as they were.
    if (boton == nullptr) return -1;
    AnyadirHijo(boton);
    filas[fila].push_back(boton);
    // The mode's counter grows even when an explicit column chose the place, so such a button
    // still shifts the next one placed by that mode. Other modes have no counter and answer the
    // row's size.
    if (pedido.modoColumna == 0) return ++izquierda[fila];
    if (pedido.modoColumna == 1) return ++derecha[fila];
    return int32_t(filas[fila].size());
}

void CPantallaOrdenes::Vaciar() {
    for (std::vector<CBotonOrden*>& fila : filas) {
        for (CBotonOrden* boton : fila) QuitarHijo(boton);
        fila.clear();
    }
    for (int32_t fila = 0; fila < kNumFilas; fila++) izquierda[fila] = derecha[fila] = 0;
    // Both may still point at buttons just removed, so they are dropped in the same call.
    pulsados.clear();
    activo = nullptr;
}

bool CPantallaOrdenes::HayBotones() const {
    for (const std::vector<CBotonOrden*>& fila : filas) {
        if (!fila.empty()) return true;
    }
    return false;
}

CControlGUI* CPantallaOrdenes::DarBotonPestanya(int32_t numero) const {
    if (numero < 0 || numero >= kNumPestanyas) return nullptr;
    return BuscarHijoPorId(kIdPrimeraPestanya + numero);
}

int32_t CPantallaOrdenes::SeleccionarPestanya(int32_t nueva) {
    const bool hayBotones = HayBotones();
    for (int32_t i = 0; i < kNumPestanyas; i++) {
        if (CControlGUI* boton = DarBotonPestanya(i)) {
            boton->PonerEstado(i == nueva && hayBotones ? ST_PUSHED : ST_NORMAL);
        }
    }
    // Stored even when no row holds a button and no tab is shown pushed. After the rows are
    // filled, another call is needed to push the tab.
    pestanya = nueva;
    return pestanya;
}

void CPantallaOrdenes::ActivarPestanya(int32_t numero, bool activa) {
    CControlGUI* boton = DarBotonPestanya(numero);
    if (boton == nullptr) return;
    PonerDeshabilitado(boton, !activa);
    // A change to another tab ends here. Disabling the current tab falls back to tab 0, while
    // enabling it selects it again, which brings its pushed state up to date with the rows.
    if (numero != pestanya) return;
    SeleccionarPestanya(activa ? numero : 0);
}

bool CPantallaOrdenes::PestanyaActiva(int32_t numero) const {
    const CControlGUI* boton = DarBotonPestanya(numero);
    return boton != nullptr && !boton->TieneFlags(F_DISABLED);
}

void CPantallaOrdenes::PonerTooltipPestanyaEntrenar(bool entrenar) {
    // Tab 2 is the child with id 10, the one whose placeholder is BuilderVacio.
    CControlGUI* boton = DarBotonPestanya(2);
    if (boton == nullptr) return;
    boton->PonerTooltipTexto(
        ::DarTexto(entrenar ? "LTEXT_GUI_TOOLTIP_TRAINING" : "LTEXT_GUI_TOOLTIP_CONSTRUCTION"));
    if (entrenar) {
        boton->PonerCeldaTextura(1, 0);
    } else {
        boton->PonerCeldaTextura(0, 2);
    }
}

void CPantallaOrdenes::MostrarVacio(bool mostrar, int32_t numero) {
    for (int32_t i = 0; i < kNumPestanyas; i++) {
        if (numero != -1 && numero != i) continue;
        CControlGUI* vacio = BuscarHijo(kVacios[i]);
        if (vacio == nullptr) continue;
        if (mostrar) {
            vacio->QuitarFlags(F_HIDDEN);
        } else {
            vacio->AnyadirFlags(F_HIDDEN);
        }
    }
}

void CPantallaOrdenes::HabilitarBoton(const char* nombre) {
    CControlGUI* boton = BuscarHijo(nombre);
    if (boton == nullptr) return;
    boton->QuitarFlags(F_DISABLED);
    boton->AnyadirFlags(F_LISTEN_RBUTTON);
}

// Only buttons with id 0 count. Names are compared without regard to case, and a null name matches
// on the code alone; the first match in row order wins.
CBotonOrden* CPantallaOrdenes::BuscarBotonOrdenNombre(int32_t codigo, const char* nombre) const {
    for (const std::vector<CBotonOrden*>& fila : filas) {
        for (CBotonOrden* boton : fila) {
            if (boton->DarId() != 0 || boton->DarCodigo() != codigo) continue;
            if (nombre == nullptr || CompararSinMayusculas(boton->DarNombre(), nombre) == 0) {
                return boton;
            }
        }
    }
    return nullptr;
}

CBotonOrden* CPantallaOrdenes::BuscarBotonOrden(int32_t codigo) const {
    return BuscarBotonOrdenNombre(codigo, nullptr);
}

// The cancel button carries the ability's own name, so code and name together identify it.
bool CPantallaOrdenes::TieneHabilidad(const char* habilidad) const {
    return habilidad != nullptr &&
           BuscarBotonOrdenNombre(kCodigoCancelarHabilidad, habilidad) != nullptr;
}

bool CPantallaOrdenes::HayBotonOrden(int32_t codigo) const {
    // Goes through the window's children instead of the rows, so it also finds order buttons that
    // were not added by AnyadirBotonOrden. Children flagged F_KILL are passed over.
    for (const auto* nodo = DarHijos().DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const CControlGUI* hijo = nodo->elemento;
        if (hijo->TieneFlags(F_KILL) || hijo->DarId() != 0 || hijo->DarParametro() == nullptr) {
            continue;
        }
        const auto* boton = dynamic_cast<const CBotonOrden*>(hijo);
        if (boton != nullptr && boton->DarCodigo() == codigo) return true;
    }
    return false;
}

void CPantallaOrdenes::PulsarBoton(CBotonOrden* boton) {
    if (boton == nullptr) return;
    boton->PonerEstado(ST_PUSHED);
    // Each button is listed once, however often it is pushed, until SoltarBotones or Vaciar
    // empties the list.
    for (const CBotonOrden* pulsado : pulsados) {
        if (pulsado == boton) return;
    }
    pulsados.push_back(boton);
}

void CPantallaOrdenes::SoltarBotones() {
    for (CBotonOrden* boton : pulsados) boton->PonerEstado(ST_NORMAL);
    pulsados.clear();
}

void CPantallaOrdenes::PonerBotonActivo(CBotonOrden* boton) {
    // The old button is released before the new one is pushed, so giving the same button again
    // leaves it pushed. Null only releases.
    if (activo != nullptr) activo->PonerEstado(ST_NORMAL);
    activo = boton;
    if (activo != nullptr) activo->PonerEstado(ST_PUSHED);
}
