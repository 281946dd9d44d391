/*
 * Keeps three lists of children (selection icons, info buttons, content icons) in step with the
 * window's own child list, and handles their placement, lookup, highlighting and removal. Init
 * must succeed before anything is added, and Limpiar empties the panel before other contents are
 * shown. AnyadirSeleccion gathers entities into icons by troop type, and ColocarIconos then places
 * them. On mouse movement a requested icon is moved to the end of the child list, to be put back
 * when another is requested. The selected content icon is remembered by key, not by pointer, so
 * the choice can outlive the icons.
 */
#include "interface/PantallaInfo.h"

#include "base/Texto.h"
#include "defs/DefUnidad.h"
#include "gui/WidgetsGUI.h"
#include "interface/BotonOrden.h"
#include "interface/IconoTropa.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PantallaInterfaz.h"
#include "interface/RefEnte.h"
#include "interface/ResolverEnte.h"
#include "render/draw/RenderContext.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kLadoBoton = 32;
constexpr int32_t kAnchoPequenyo = 640;
constexpr int32_t kAltoPequenyo = 480;
// The orders panel's flags: ST_NORMAL, F_TABSTOP, F_NOFOCUS, F_HASTOOLTIP.
constexpr uint32_t kFlagsBotonInfo = 0x10090001;
constexpr int32_t kRetardoTooltip = 5;

template <class T>
void QuitarTodos(CVentanaGUI* ventana, CLista<T*>& lista) {
    for (auto* nodo = lista.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        ventana->QuitarHijo(nodo->elemento);
    }
    lista.Vaciar();
}

}  // namespace

CPantallaInfo::~CPantallaInfo() {
    End();
}

int32_t CPantallaInfo::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                            uint32_t nuevosFlags, const char* parametros) {
    if (CVentanaGUI::Init(gestor, desc, nuevosFlags, parametros) != 0) return 1;
    iconosSeleccion.Init();
    botonesInfo.Init();
    iconosContenido.Init();
    ColocarIconos();
    tipoMostrado = enteMostrado = iconoSeleccionado = -1;
    iconoEncima = iconoPedido = nullptr;
    iconoRestaurar = nullptr;
    botonActivo = nullptr;
    return 0;
}

void CPantallaInfo::End() {
    // Limpiar takes the children out through the window, so it runs before the base End; when
    // Inicializado() is false the lists are left alone.
    if (Inicializado()) {
        Limpiar();
        iconosSeleccion.Vaciar();
        botonesInfo.Vaciar();
        iconosContenido.Vaciar();
    }
    iconoEncima = iconoPedido = nullptr;
    iconoRestaurar = nullptr;
    CVentanaGUI::End();
}

CMundo* CPantallaInfo::DarMundo() const {
    const CInterfazJuego* interfaz = InterfazDeControl(this);
    IModoJuegoInterfaz* modo = interfaz != nullptr ? interfaz->DarModo() : nullptr;
    return modo != nullptr ? modo->DarMundoJuego() : nullptr;
}

bool CPantallaInfo::PantallaPequenya() const {
    const CInterfazJuego* interfaz = InterfazDeControl(this);
    return interfaz != nullptr && interfaz->DarAnchoPantalla() == kAnchoPequenyo &&
           interfaz->DarAltoPantalla() == kAltoPequenyo;
}

void CPantallaInfo::QuitarInfoZona() {
    for (auto* nodo = DarHijos().DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const int32_t idHijo = nodo->elemento->DarId();
        // Goes by id: selection icons (5) and info buttons (made with id 0) do not match and stay,
        // to be removed through their lists.
        if (idHijo == kIdIconoInfo || idHijo == kIdIconoContenido || idHijo == kIdTextoInfo) {
            QuitarHijo(nodo->elemento);
        }
    }
}

void CPantallaInfo::Limpiar() {
    // An enteMostrado of -1 is what stops RefrescarTextos; tipoMostrado keeps its old value and
    // means nothing until the next entity is shown. iconoSeleccionado is kept too, which lets
    // CrearIconoLista highlight the same key again when the icons are rebuilt.
    enteMostrado = -1;
    if (iconosSeleccion.DarNumElementos() > 0) {
        QuitarTodos(this, iconosSeleccion);
    } else {
        QuitarInfoZona();
    }
    QuitarTodos(this, botonesInfo);
    QuitarTodos(this, iconosContenido);
    botonActivo = nullptr;
}

const TDefUnidad* CPantallaInfo::DefinicionDeSeleccion(int32_t tipo, int32_t id) const {
    const CTropa* tropa = ResolverTropa(DarMundo(), TRefEnte{id, tipo});
    return tropa != nullptr ? static_cast<const TDefUnidad*>(tropa->DarDefinicion()) : nullptr;
}

CIconoTropa* CPantallaInfo::BuscarIcono(const TDefUnidad* definicion) const {
    for (auto* nodo = iconosSeleccion.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (nodo->elemento->DarDefinicion() == definicion) return nodo->elemento;
    }
    return nullptr;
}

// A new icon goes before the first whose type sorts after its own, so the row keeps the order
// of the types' sort keys.
CIconoTropa* CPantallaInfo::CrearIcono(const TDefUnidad* definicion) {
    auto* icono = new CIconoTropa;
    if (icono->Init(definicion, this, kIdIconoSeleccion, "Icono", false) != 0) {
        delete icono;
        return nullptr;
    }
    // Passing over equal keys puts the new icon after its equals: among 10, 20 and 30, a new 20
    // goes before the 30. If no key is greater, nodo ends as null and is passed on as such.
    auto* nodo = iconosSeleccion.DarCabeza();
    while (nodo != nullptr &&
           nodo->elemento->DarDefinicion()->ordenacionZonaInfo <= definicion->ordenacionZonaInfo) {
        nodo = nodo->siguiente;
    }
    if (iconosSeleccion.InsertarAntes(icono, nodo) == nullptr) {
        delete icono;
        return nullptr;
    }
    AnyadirHijo(icono);
    return icono;
}

int32_t CPantallaInfo::AnyadirSeleccion(int32_t tipo, int32_t id) {
    const TDefUnidad* definicion = DefinicionDeSeleccion(tipo, id);
    if (definicion == nullptr) return 1;
    CIconoTropa* icono = BuscarIcono(definicion);
    if (icono == nullptr) icono = CrearIcono(definicion);
    if (icono == nullptr) return 1;
    return icono->AnyadirEntidad(id, tipo == REF_SOLDADO ? TEntradaIcono::kSoldado : TEntradaIcono::kTropa);
}

void CPantallaInfo::ColocarIconos() {
    int32_t px = 0, py = kYIconos, fila = 0;
    for (auto* nodo = iconosSeleccion.DarCola(); nodo != nullptr; nodo = nodo->anterior) {
        CIconoTropa* icono = nodo->elemento;
        // An icon that would reach the right edge starts a new row, unless it is the first of its
        // row, so one wider than the panel does not leave an empty row. With w = 106 and 32-pixel
        // icons, the third would span 74 to 106 and moves to x 0, y 77.
        if (px > 0 && px + icono->DarAncho() >= w) {
            px = 0;
            py += kPasoFila;
            fila++;
        }
        icono->PonerPosicion(px, py);
        if (fila < kFilasVisibles) {
            icono->QuitarFlags(F_HIDDEN);
        } else {
            icono->AnyadirFlags(F_HIDDEN);
        }
        px += icono->DarAncho() + kSeparacion;
    }
}

int32_t CPantallaInfo::FilasNecesarias() const {
    int32_t total = 0;
    for (auto* nodo = iconosSeleccion.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        total += nodo->elemento->DarAncho() + (nodo != iconosSeleccion.DarCabeza() ? kSeparacion : 0);
    }
    // Icons and gaps are added up as one line: three 32-pixel icons need 96 + 10 = 106 pixels, so
    // w = 107 gives 1 row and w = 106 gives 2, in line with the >= test of ColocarIconos.
    return w > 0 ? total / w + 1 : 1;
}

CBotonOrden* CPantallaInfo::AnyadirBotonInfo(int32_t codigo, int32_t celda, int32_t indiceEstilo,
                                             const char* nombre, const char16_t* tooltip,
                                             bool deshabilitado, bool botonDerecho,
                                             bool automatico) {
    const char* nombreEstilo = CPantallaInterfaz::DarNombreEstilo(indiceEstilo);
    if (nombreEstilo == nullptr) return nullptr;
    // The place follows from the number of buttons already listed. For the third one px is 2 * 37
    // = 74 and py 77; beside the large icon they become 143 and 72, or 82 with a level text.
    // MostrarTropa must therefore run before the buttons are added: it creates that text, and its
    // call to Limpiar would drop earlier buttons.
    int32_t px = botonesInfo.DarNumElementos() * kPasoBotonInfo, py = kYBotonInfo;
    const CInterfazJuego* interfaz = InterfazDeControl(this);
    if (interfaz != nullptr && interfaz->DarSeleccion().size() == 1 && !PantallaPequenya()) {
        px += kXBotonInfoGrande;
        py = kYBotonInfoGrande;
    }
    if (BuscarHijo(kTextoNivel) != nullptr) py += kBajadaNivel;
    const int32_t rect[4] = {px, py, kLadoBoton, kLadoBoton};
    TParametroOrden orden{codigo, celda};
    TDescControlGUI desc;
    desc.padre = this;
    desc.rect = rect;
    desc.nombre = nombre;
    desc.id = 0;
    desc.nombreEstilo = nombreEstilo;
    desc.parametro = &orden;
    // celda packs x in its low 16 bits and y in its high 16: 0x00030005 gives 5 and 3. The
    // unsigned cast makes the shift bring in zeros when celda is negative.
    desc.texX = celda & 0xFFFF;
    desc.texY = int32_t(uint32_t(celda) >> 16);
    desc.tooltip = tooltip;
    uint32_t flagsBoton = kFlagsBotonInfo;
    if (deshabilitado) flagsBoton |= F_DISABLED;
    if (botonDerecho) flagsBoton |= F_LISTEN_RBUTTON;
    // A hidden button stays in botonesInfo, so it still counts towards the next button's place and
    // BuscarBotonInfo still finds it.
    if (px + kLadoBoton > w) flagsBoton |= F_HIDDEN;
    auto* boton = new CBotonOrden;
    if (boton->Init(desc, flagsBoton, nullptr) != 0 || botonesInfo.Anyadir(boton) == nullptr) {
        delete boton;
        return nullptr;
    }
    boton->PonerRetardoTooltip(kRetardoTooltip);
    boton->PonerAutomatica(automatico);
    AnyadirHijo(boton);
    return boton;
}

CBotonOrden* CPantallaInfo::BuscarBotonInfo(int32_t codigo, const char* nombre) const {
    for (auto* nodo = botonesInfo.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        CBotonOrden* boton = nodo->elemento;
        if (boton->DarCodigo() == codigo &&
            (nombre == nullptr || CompararSinMayusculas(boton->DarNombre(), nombre) == 0)) {
            return boton;
        }
    }
    return nullptr;
}

void CPantallaInfo::Tick(uint32_t tiempo) {
    // Pointers to icons flagged F_KILL are dropped before the base Tick runs, while the flag can
    // still be read.
    if (iconoEncima != nullptr && iconoEncima->TieneFlags(F_KILL)) iconoEncima = nullptr;
    if (iconoRestaurar != nullptr && iconoRestaurar->TieneFlags(F_KILL)) iconoRestaurar = nullptr;
    if (iconoPedido != nullptr && iconoPedido->TieneFlags(F_KILL)) iconoPedido = nullptr;
    CVentanaGUI::Tick(tiempo);
}

void CPantallaInfo::Actualizar(float factorTick, float factorPaso) {
    if (TieneFlags(F_HIDDEN)) return;
    CVentanaGUI::Actualizar(factorTick, factorPaso);
    RefrescarTextos();
}

// The raised icon goes back before the child that followed it.
void CPantallaInfo::SoltarIconoEncima() {
    if (iconoEncima == nullptr) return;
    auto& hijos = DarHijos();
    // The icon is moved within the child list itself, without QuitarHijo. A null iconoRestaurar
    // means that the icon was last, or that its follower was killed.
    hijos.QuitarNodo(hijos.Buscar(iconoEncima));
    hijos.InsertarAntes(iconoEncima, iconoRestaurar != nullptr ? hijos.Buscar(iconoRestaurar)
                                                               : nullptr);
    iconoEncima = nullptr;
    iconoRestaurar = nullptr;
}

bool CPantallaInfo::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    // The base call comes first, so a request made through PedirIconoEncima while it runs is
    // served in this same call.
    const bool resultado = CVentanaGUI::MovimientoRaton(px, py, botones, dentro);
    if (iconoPedido != nullptr && iconoPedido != iconoEncima) {
        // With children A B C D and B requested, iconoRestaurar becomes C and the order A C D B. A
        // later request for D first restores A B C D; without that release, the follower recorded
        // for D would be B, the raised icon itself.
        SoltarIconoEncima();
        auto& hijos = DarHijos();
        auto* nodo = hijos.Buscar(iconoPedido);
        if (nodo != nullptr) {
            iconoRestaurar = nodo->siguiente != nullptr ? nodo->siguiente->elemento : nullptr;
            hijos.QuitarNodo(nodo);
            hijos.Anyadir(iconoPedido);
            iconoEncima = iconoPedido;
        }
    }
    iconoPedido = nullptr;
    return resultado;
}

void CPantallaInfo::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    CVentanaGUI::Dibujar(contexto, dx, dy);
    if (botonActivo == nullptr || botonActivo->TieneFlags(F_HIDDEN | F_KILL)) return;
    const int32_t rect[4] = {x + dx, y + dy, w, h};
    TRectViewport anterior;
    if (!RecortarViewportGUI(contexto, rect, &anterior)) return;
    botonActivo->DibujarPulsado(contexto, x + dx, y + dy);
    static_cast<void>(contexto->PonerViewportRect(anterior));
}

void CPantallaInfo::SeleccionarIcono(CIconoTropa* icono, bool activar) {
    for (auto* nodo = iconosContenido.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        nodo->elemento->PonerActivo(false);
    }
    if (icono != nullptr) icono->PonerActivo(activar);
    iconoSeleccionado = icono != nullptr && activar ? icono->DarClave() : -1;
}

void CPantallaInfo::DeseleccionarIconos() {
    SeleccionarIcono(nullptr, false);
}

bool CPantallaInfo::OlvidarIconoSeleccionado(int32_t clave) {
    if (clave != iconoSeleccionado) return false;
    DeseleccionarIconos();
    return true;
}

void CPantallaInfo::AjustarIconoSeleccionado(int32_t claveQuitada) {
    if (iconoSeleccionado == -1) return;
    // List keys are kBaseClaveIcono plus a position, so removing an entry moves the later ones
    // down by one. With 8195 selected, removing 8193 leaves 8194 selected, removing 8195 leaves
    // -1, and removing 8196 changes nothing.
    if (claveQuitada == iconoSeleccionado) {
        iconoSeleccionado = -1;
    } else if (claveQuitada < iconoSeleccionado) {
        iconoSeleccionado--;
    }
}

CIconoTropa* CPantallaInfo::AsignarGrupoIcono(int32_t grupo, int32_t clave, bool soloBuscar) {
    CIconoTropa* hallado = nullptr;
    for (auto* nodo = iconosContenido.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (nodo->elemento->DarClave() == clave) hallado = nodo->elemento;
    }
    // The search comes first, so an unknown key disturbs no group. Then the other icons give the
    // group up, in their queue entries too, while hallado is changed on the icon alone.
    if (hallado == nullptr || soloBuscar) return hallado;
    for (auto* nodo = iconosContenido.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (nodo->elemento != hallado && nodo->elemento->DarGrupo() == grupo) {
            QuitarGrupoIcono(nodo->elemento);
        }
    }
    hallado->PonerGrupo(grupo);
    return hallado;
}

// The icon and the queue entry behind it (a training structure's or a troop's) lose their group.
void CPantallaInfo::QuitarGrupoIcono(CIconoTropa* icono) {
    // MostrarCola and MostrarTiposUnidad give rebuilt icons the group stored in the entry (grupo
    // or valor1), so clearing the icon alone would let the group return at the next rebuild.
    icono->PonerGrupo(-1);
    if (TEntradaEntrenamiento* entrada = icono->DarEntradaEntrenamiento()) {
        entrada->grupo = -1;
        entrada->anyadirAGrupo = 0;
    } else if (TEntradaColaTropa* refuerzo = icono->DarEntradaRefuerzo()) {
        refuerzo->valor1 = -1;
        refuerzo->valor2 = 0;
    }
}

void CPantallaInfo::BorrarGruposIconos() {
    for (auto* nodo = iconosContenido.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        QuitarGrupoIcono(nodo->elemento);
    }
}
