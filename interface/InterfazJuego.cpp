/*
 * Builds the in-game interface, runs it tick by tick and frame by frame, and takes it down again.
 * Init makes the image and texture services, the markers and world objects, then the screen stack
 * with the game screen; Iniciar later adds the interface screen as a child of it. Tick moves the
 * state on, Actualizar prepares a frame, and Dibujar3D and Dibujar2D draw it. These steps share
 * the flag word, the tick counter and destinoEntrada, which decides whether the world side runs or
 * another screen stack has the input. Init begins with Liberar, so the same object can serve one
 * game after another.
 */
#include "interface/InterfazJuego.h"

#include <cmath>
#include <cstdio>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "frontend/IGestorCursores.h"
#include "frontend/ServiciosShell.h"
#include "gui/ControlGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/LectorGUI.h"
#include "gui/ServiciosGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/Camara.h"
#include "interface/FabricaControlesJuego.h"
#include "interface/FabricaPantallas.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/PanelXtraInfo.h"
#include "interface/PantallaJuego.h"
#include "render/draw/RenderContext.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/LectorImagenes.h"
#include "world/AlturasTerreno.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kColorDepuracion = 0xFFFFFFFF;
constexpr int32_t kYTextoDepuracion = 30;
constexpr const char* kFuente = "Arial_10";
// Codes of the parts Init makes, returned when one fails.
constexpr int32_t kErrorDisenyo = 2;
constexpr int32_t kErrorRecursos = 3;
constexpr int32_t kErrorPantallas = 4;
constexpr int32_t kErrorPantallaJuego = 5;

// A null pointer becomes an empty string, since building a std::u16string from null is undefined.
std::u16string Texto(const char16_t* texto) {
    return texto != nullptr ? std::u16string(texto) : std::u16string();
}

}  // namespace

// Defaulted here and not in the header, where the classes held by the unique_ptr members are only
// declared; their deletion needs the full types.
CInterfazJuego::CInterfazJuego() = default;

CInterfazJuego::~CInterfazJuego() {
    Liberar();
}

const char* CInterfazJuego::DarDisenyoResolucion(int32_t resolucion) {
    return resolucion >= 1 && resolucion <= 4 ? kDisenyo : kDisenyo640;
}

// The device must be set before this call, but the camera after it: ResetearCampos, near the end,
// sets camara to null. A failure in the markers or the world objects returns at once and leaves
// what was built to the next Liberar, while a failure in the screens frees everything here.
int32_t CInterfazJuego::Init(IModoJuegoInterfaz* nuevoModo, int32_t nuevoArgumento) {
    // Must come before the assignments below, because Liberar sets modoJuego to null.
    Liberar();
    modoJuego = nuevoModo;
    argumento = nuevoArgumento;
    lectorImagenes = std::make_unique<CLectorImagenes>();
    cacheTexturas = std::make_unique<CCacheTexturas>();
    // Headless there is no device: the cache keeps names and loads nothing.
    static_cast<void>(cacheTexturas->Init(lectorImagenes.get(), renderDevice, directDraw, 0));
    if (const int32_t error = marcadores.Init(modoJuego); error != 0) return error;
    if (const int32_t error = objetos3D.Init(lectorImagenes.get(), cacheTexturas.get(), this);
        error != 0) {
        return error;
    }
    static_cast<void>(vigilancias.Init(this));
    vocesUnidades.Init(0);
    grupos.assign(kNumGrupos, {});
    gruposResaltados.assign(kNumGrupos, false);
    const char* fichero = DarDisenyoResolucion(DarConfiguracion()->GAME_RES);
    if (const int32_t error = CrearPantallas(fichero); error != 0) {
        Liberar();
        return error;
    }
    // Set only once the screens exist. Liberar calls SoltarCursores only when this is true, which
    // pairs it with the IniciarCursores below.
    iniciado = true;
    ResetearCampos();
    IniciarCursores();
    if (argumento == 0) ActualizarReloj(0);
    return 0;
}

// The game screen with its group buttons, pushed on a fresh stack; the layout is kept for the
// interface screen the mission start builds.
int32_t CInterfazJuego::CrearPantallas(const char* fichero) {
    // The new layout is read into a local reader first, so a file that cannot be loaded returns
    // with the current screens untouched. Past LiberarPantallas the old ones are gone, whatever
    // happens next.
    auto lector = std::make_unique<CLectorGUI>();
    if (lector->Cargar(fichero, DarFabricaPantallas(), DarFabricaControlesJuego()) != 0) {
        return kErrorDisenyo;
    }
    LiberarPantallas();
    lectorGUI = std::move(lector);
    gestorRecursos = std::make_unique<CGestorRecursosGUI>();
    if (gestorRecursos->Init(lectorGUI.get(), renderDevice, directDraw) != 0) return kErrorRecursos;
    gestorPantallas = std::make_unique<CGestorPantallas>();
    if (gestorPantallas->Init(gestorRecursos.get()) != 0) return kErrorPantallas;
    static_cast<void>(receptorEventos.Init(this));
    gestorPantallas->PonerReceptor(&receptorEventos);
    pantallaJuego = lectorGUI->CrearPantalla(gestorPantallas.get(), kPantallaJuego, nullptr);
    if (pantallaJuego == nullptr) return kErrorPantallaJuego;
    // The cast lets a layout give its game screen another class: the screen is then still used,
    // only without the link back to the interface. The extra info panel below is optional in the
    // same way.
    if (auto* juego = dynamic_cast<CPantallaJuego*>(pantallaJuego)) juego->PonerInterfaz(this);
    RegistrarBotonesGrupo();
    if (auto* xtra = dynamic_cast<CPanelXtraInfo*>(pantallaJuego->BuscarHijo(CPanelXtraInfo::kTipo))) {
        xtra->PonerModo(modoJuego);
    }
    fuente = gestorRecursos->DarFuente(kFuente);
    // Pushed only after its links and group buttons are set. From the next line on the input goes
    // to this stack, which is what MuestraPantallaJuego compares against.
    gestorPantallas->Apilar(pantallaJuego);
    destinoEntrada = gestorPantallas.get();
    disenyo = fichero;
    return 0;
}

// Takes the screens down in the reverse of the order CrearPantallas made them: the stack was given
// the resources and the resources were given the reader, so each goes before what it relies on.
// Harmless when some or all of them were not made.
void CInterfazJuego::LiberarPantallas() {
    // The font goes back while the manager that gave it still exists.
    if (fuente != nullptr && gestorRecursos != nullptr) gestorRecursos->LiberarFuente(fuente);
    fuente = nullptr;
    // These are plain pointers to controls of the screens, so they are dropped before the stack
    // that holds the screens ends.
    botonesGrupo.clear();
    pantallaInicioRed = nullptr;
    pantallaJuego = nullptr;
    pantallaInterfaz = nullptr;
    if (gestorPantallas != nullptr) gestorPantallas->End();
    gestorPantallas.reset();
    destinoEntrada = nullptr;
    if (gestorRecursos != nullptr) gestorRecursos->End();
    gestorRecursos.reset();
    lectorGUI.reset();
}

// Values for a new game, with -1 standing for no entity, point or tick. The camera is dropped too,
// so it has to be given again after each Init.
void CInterfazJuego::ResetearCampos() {
    flags = 0;
    modoOrden = ARMADA_NINGUNA;
    refBajoPuntero = TRefEnte{-1, -1};
    puntoBajoPuntero[0] = puntoBajoPuntero[1] = -1.0f;
    puntoBotonCentral[0] = puntoBotonCentral[1] = -1.0f;
    resultadoPulsacion = TResultadoPicking{};
    tickPulsacion = -1;
    cuentaSeleccionUnica = 7;
    parametroPlanificador = kParametroPlanificadorInicial;
    desplazamientoPendiente[0] = desplazamientoPendiente[1] = 0.0f;
    direccionDesplazamiento[0] = direccionDesplazamiento[1] = 0.0f;
    // The profile's setting becomes a speed on a straight line that does not start at zero: a
    // setting of 0 gives 1.2 and a setting of 2 gives (2 + 3) * 0.4 = 2.0.
    velocidadDesplazamiento = (float(DarConfiguracion()->VEL_SCROLL) + 3.0f) * 0.4f;
    // The counter and tickAvisoActual below return to 0 together, as ActualizarAvisoActual
    // subtracts one from the other.
    tick = 0;
    posicionesPrevias.clear();
    puntoPrevio[0] = puntoPrevio[1] = -1.0f;
    rumboPrevio = 0.0f;
    tickPrevio = -1;
    avisoActual = 0;
    tickAvisoActual = 0;
    rectVista = TRectViewport{};
    camara = nullptr;
}

// Drops the mode, the event manager, the network manager, the camera and the shown civilization as
// well, so their owner must give them again. The graphics device and the scene are kept for the
// next Init.
void CInterfazJuego::Liberar() {
    // The image reader is the first thing Init makes, so testing it also catches an Init that
    // stopped half way. After a full pass the three conditions hold and a second call ends here.
    if (!iniciado && gestorPantallas == nullptr && lectorImagenes == nullptr) return;
    if (iniciado) SoltarCursores();
    // The selection and the other lists hold plain pointers into refsEntes, so they are emptied
    // before the references themselves are destroyed.
    seleccion.clear();
    entesConMarcador.clear();
    seleccionGuardada.clear();
    refsTropas.clear();
    seleccionAnterior.clear();
    refsEntes.clear();
    refActiva = nullptr;
    avisos.clear();
    LiberarModelosAviso();
    VaciarHistorialChat();
    LiberarPantallas();
    grupos.clear();
    gruposResaltados.clear();
    objetos3D.End();
    // The cache was given the image reader in Init, so it ends before the reader is destroyed.
    if (cacheTexturas != nullptr) cacheTexturas->End();
    cacheTexturas.reset();
    lectorImagenes.reset();
    marcadores.End();
    vigilancias.End();
    vocesUnidades.End();
    datosTutorial.End();
    datosConsejos.End();
    ordenesVigiladas.clear();
    voces.clear();
    rotuloVictoria.clear();
    nombreDestinatario.clear();
    destinatarioChat = CHAT_TODOS;
    destinatarioAlternativo = CHAT_TODOS;
    disenyo.clear();
    semaforoEscape = -1;
    iniciado = false;
    iniciada = false;
    flags = 0;
    modoJuego = nullptr;
    gestorEventos = nullptr;
    camara = nullptr;
    gestorJuego = nullptr;
    civilizacionMostrada = nullptr;
}

int32_t CInterfazJuego::CargarDisenyo(const char* fichero) {
    if (!iniciado || fichero == nullptr) return 1;
    return CargarPantallas(fichero);
}

void CInterfazJuego::Iniciar() {
    iniciada = true;
    static_cast<void>(CrearPantallaInterfaz());
}

// A layout without an interface screen leaves the game with none: every panel operation skips it.
int32_t CInterfazJuego::CrearPantallaInterfaz() {
    if (pantallaJuego == nullptr || lectorGUI == nullptr) return 0;
    if (pantallaInterfaz != nullptr) {
        pantallaJuego->QuitarHijo(pantallaInterfaz);
        pantallaInterfaz = nullptr;
    }
    pantallaInterfaz =
        lectorGUI->CrearPantalla(gestorPantallas.get(), kPantallaInterfaz, pantallaJuego);
    if (pantallaInterfaz != nullptr) {
        pantallaJuego->AnyadirHijo(pantallaInterfaz);
        pantallaInterfaz->Redimensionar(pantallaJuego->DarAncho(), pantallaJuego->DarAlto());
    }
    flags |= IJ_REHACER_ORDENES;
    DarHistorialAlChat();
    const bool reproduciendo = modoJuego != nullptr && modoJuego->ReproduciendoSecuencia();
    // A replay is watched through its controls, which take the orders panel's place.
    if (reproduciendo) AbrirReproduccion();
    // In a replay the lower limit is 4 instead of 1; the upper one is 10 in both cases.
    DarServiciosShell()->PonerLimitesPasos(reproduciendo ? 4 : 1, 10);
    return 0;
}

// The game screen's own parts (its "Mostrar" button) follow unless kept; the floating panels
// hide with the interface.
void CInterfazJuego::OcultarInterfaz(bool ocultar, bool mantenerPantallaJuego, bool sonido) {
    if (pantallaInterfaz == nullptr) return;
    auto* juego = dynamic_cast<CPantallaJuego*>(pantallaJuego);
    if (ocultar) {
        // A hidden screen must not keep the mouse captured, or the input would go on reaching
        // controls the player cannot see.
        if (pantallaInterfaz->DarCuentaCapturas() > 0) pantallaInterfaz->LiberarCaptura();
        pantallaInterfaz->AnyadirFlags(F_HIDDEN);
    } else {
        pantallaInterfaz->QuitarFlags(F_HIDDEN);
        const bool reproduciendo = modoJuego != nullptr && modoJuego->ReproduciendoSecuencia();
        if (!reproduciendo) MostrarBarraGrupos(true);
    }
    // The voices depend on this too: with mantenerPantallaJuego set, sonido has no effect.
    if (!mantenerPantallaJuego) {
        if (juego != nullptr) juego->MostrarBotonMostrar(ocultar);
        if (sonido && ocultar) vocesUnidades.VozOcultarInterfaz();
        if (sonido && !ocultar) vocesUnidades.VozMostrarInterfaz();
    }
    MostrarControl("PantallaFlotante", !ocultar);
}

bool CInterfazJuego::IsOculta() const {
    return pantallaInterfaz == nullptr || (pantallaInterfaz->DarFlags() & F_HIDDEN) != 0;
}

// The lock closes the interface's own screens to the window's input, so no key or click of the
// player's reaches the game screen (a selection, a camera jump that drops a scene's camera orders);
// the cursor and its tooltip go with it, and the cursor manager draws that from the next frame.
void CInterfazJuego::BloquearInterfaz(bool bloquear) {
    if (gestorPantallas != nullptr) gestorPantallas->PonerEntradaBloqueada(bloquear);
    if (IGestorCursores* cursores = DarServicioCursores()) cursores->PonerOculto(bloquear);
    // Labels already on screen are removed only when locking; unlocking does not bring them back.
    if (bloquear) {
        QuitarRotuloTropa();
        DarServiciosGUI()->QuitarTooltip(-1);
        flags |= IJ_BLOQUEADA;
    } else {
        flags &= ~IJ_BLOQUEADA;
    }
}

void CInterfazJuego::OcultarPantallaRaiz(bool ocultar) {
    if (pantallaJuego == nullptr) return;
    if (ocultar) {
        pantallaJuego->AnyadirFlags(F_HIDDEN);
    } else {
        pantallaJuego->QuitarFlags(F_HIDDEN);
    }
}

// Without a root screen the answer is false, the opposite of IsOculta, which takes a missing
// interface screen as hidden.
bool CInterfazJuego::PantallaRaizOculta() const {
    return pantallaJuego != nullptr && (pantallaJuego->DarFlags() & F_HIDDEN) != 0;
}

// While another stack (an in-game menu) takes the input the world objects are hidden.
void CInterfazJuego::PonerDestinoEntrada(CGestorPantallas* destino) {
    // While the destination is not the interface's own stack, Tick skips scrolling and notices,
    // and Actualizar stops after its own screens.
    destinoEntrada = destino != nullptr ? destino : gestorPantallas.get();
    objetos3D.OcultarTodos(destinoEntrada != gestorPantallas.get());
}

CMundo* CInterfazJuego::DarMundo() const {
    return modoJuego != nullptr ? modoJuego->DarMundoJuego() : nullptr;
}

bool CInterfazJuego::HayMundo() const {
    const CMundo* mundo = DarMundo();
    return mundo != nullptr && mundo->EstaCargado();
}

bool CInterfazJuego::DepuracionActiva(uint32_t bits) const {
    const uint32_t depuracion = modoJuego != nullptr ? modoJuego->DarFlagsDepuracion() : 0;
    // DEPURACION_ACTIVA is added to the request and the whole set must be present, so a single
    // debug bit without the general one counts as off.
    const uint32_t todos = bits | DEPURACION_ACTIVA;
    return (depuracion & todos) == todos;
}

bool CInterfazJuego::PuntoEnVista(float x, float y) const {
    // The far edges are excluded: a view at x = 10 with a width of 100 holds 10 up to, but not
    // including, 110.
    return x >= float(rectVista.x) && x < float(rectVista.x + rectVista.ancho) &&
           y >= float(rectVista.y) && y < float(rectVista.y + rectVista.alto);
}

bool CInterfazJuego::EnRectVista(const TVector3& punto) const {
    if (camara == nullptr || !camara->EstaInicializada() || rectVista.ancho <= 0 ||
        rectVista.alto <= 0) {
        return false;
    }
    TVector4 p;
    punto.TransformarHomogeneo(camara->DarVistaProyeccion(), &p);
    // A point behind the camera has w of 0 or less, and dividing by it could land it inside the
    // view by mirroring. Written as a negation, the test also rejects a NaN.
    if (!(p.w > 0.0f)) return false;
    const float x = p.x / p.w;
    const float y = p.y / p.w;
    // After the division the view spans -1 to 1 on both axes, edges included. Depth is not tested,
    // so a point beyond the far plane can still count as in view.
    return x >= -1.0f && x <= 1.0f && y >= -1.0f && y <= 1.0f;
}

float CInterfazJuego::DarAlturaTerrenoCelda(const TVector3& punto) const {
    if (!HayMundo()) return 0.0f;
    const CAlturasTerreno& alturas = DarMundo()->DarAlturasTerreno();
    // There are two samples to a map unit: x = 3.7 gives floor(7.4) = 7. Rounding down rather than
    // cutting the decimals sends -0.2 to -1, which the range test below rejects, instead of to
    // sample 0.
    const float sx = std::floor(punto.x * 2.0f);
    const float sz = std::floor(punto.z * 2.0f);
    // Negated so that a NaN coordinate also fails and never reaches the conversion to int.
    if (!(sx >= 0.0f && sz >= 0.0f && sx < float(alturas.DarAnchoMuestras()) &&
          sz < float(alturas.DarAltoMuestras()))) {
        return 0.0f;
    }
    return alturas.DarAlturaMuestra(int(sx), int(sz));
}

void CInterfazJuego::Redimensionar(int32_t ancho, int32_t alto) {
    if (pantallaJuego == nullptr) return;
    pantallaJuego->PonerPosicion(0, 0);
    pantallaJuego->Redimensionar(ancho, alto);
    if (pantallaInterfaz != nullptr) pantallaInterfaz->Redimensionar(ancho, alto);
}

// Only leaves marks in the flag word, so calling it several times in a row costs no more than
// once.
void CInterfazJuego::RefrescarSeleccion() {
    flags |= IJ_REHACER_ORDENES;
    // The info panel is rebuilt only in its first mode, which the panels do not offer yet.
    if (pantallaInterfaz != nullptr) {
        flags |= IJ_REHACER_INFO;
    } else {
        flags &= ~IJ_REHACER_INFO;
    }
}

// --- the frame ---

void CInterfazJuego::Tick(uint32_t tiempo) {
    // Scroll directions last one tick: without this a direction would go on after its key or edge
    // was left.
    flags &= ~(IJ_DESPLAZAR_TECLAS | IJ_SCROLL_Z_MAS | IJ_SCROLL_Z_MENOS | IJ_SCROLL_X_MENOS |
               IJ_SCROLL_X_MAS);
    if (gestorPantallas != nullptr) gestorPantallas->Tick(tiempo);
    ActualizarArrastre();
    // World-side work runs only while the interface's own stack has the input. The clock and the
    // closing of the mission, further down, go on behind a menu as well.
    if (destinoEntrada == gestorPantallas.get()) {
        objetos3D.Tick();
        // The camera stays still while a selection box is dragged.
        if ((flags & IJ_MARCO_SELECCION) == 0 && HayMundo()) PasoDesplazamiento();
        // The seen notices are looked for only every 16 ticks: a troop's flash can wait.
        if ((tick & 15u) == 0) ApagarAvisosVistos();
        EnvejecerAvisos();
        CerrarTituloMision();
    }
    // Cleared after the scroll step, so that the step can still see the middle button's mark from
    // this tick.
    flags &= ~IJ_BOTON_CENTRAL;
    if (HayMundo()) ActualizarReloj(DarMundo()->DarTicks());
    TerminarConCinemascope();
    ++tick;
    ActualizarAvisoActual();
}

void CInterfazJuego::ActualizarAvisoActual() {
    // The difference is a whole number, so the cursor returns at the 53rd tick: set at tick 100,
    // it moves at 153. With four notices it goes to index 3, the last added; with none it stays at
    // 0.
    if (float(int32_t(tick) - tickAvisoActual) > kTicksVueltaAviso) {
        tickAvisoActual = int32_t(tick);
        avisoActual = avisos.empty() ? 0 : int32_t(avisos.size()) - 1;
    }
}

void CInterfazJuego::PonerAvisoActual(int32_t indice) {
    avisoActual = indice;
    tickAvisoActual = int32_t(tick);
}

void CInterfazJuego::Actualizar(CRenderContext* contexto, float factor) {
    // Kept before the early return below, so DarFraccion is current even while a menu has the
    // input.
    fraccion = factor;
    if (gestorPantallas != nullptr) gestorPantallas->Actualizar(factor, factor);
    if (destinoEntrada != gestorPantallas.get()) return;
    ActualizarPaneles();
    if (HayMundo()) ActualizarMarcadores(contexto);
    objetos3D.Actualizar(contexto, factor);
    int32_t x = 0;
    int32_t y = 0;
    DarServiciosShell()->DarPosicionCursor(&x, &y);
    // The reference under the pointer is brought up to date before the cursor is chosen, so the
    // choice does not rest on the previous frame's entity.
    ActualizarRefBajoPuntero();
    if ((flags & IJ_MARCO_SELECCION) != 0) {
        ResaltarCaja(cajaArrastre[0], cajaArrastre[1], cajaArrastre[2], cajaArrastre[3]);
    }
    ElegirCursor(contexto);
}

void CInterfazJuego::Dibujar3D(CRenderContext* contexto) {
    if (HayMundo() && DepuracionActiva(DEPURACION_INFO_CASILLA)) DibujarInfoCasilla(contexto);
    DibujarModoVistaDepuracion(contexto);
    DibujarInfluenciaDepuracion(contexto);
    DibujarEstrategiaDepuracion(contexto);
    // A replay shows no move preview, as the viewer gives no orders.
    if (modoJuego == nullptr || !modoJuego->ReproduciendoSecuencia()) DibujarPrevia(contexto);
    if (contexto != nullptr) objetos3D.Dibujar3D(contexto);
    DibujarFlechaOrientacion(contexto);
}

// The debug text and markers, the world objects' 2D part, the scroll arrows, then the screens.
void CInterfazJuego::Dibujar2D(CRenderContext* contexto) {
    if (contexto == nullptr) return;
    // The mark is up only during this pass. The null test comes before it, so no return can leave
    // it set.
    flags |= IJ_DIBUJANDO;
    if (!textoDepuracion.empty()) {
        contexto->ImprimirTexto(0, kYTextoDepuracion, kColorDepuracion, textoDepuracion.c_str());
    }
    if (DepuracionActiva(DEPURACION_MARCADORES)) marcadores.DibujarDepuracion(contexto);
    objetos3D.Dibujar2D(contexto);
    DibujarFlechasBorde(contexto);
    // Drawn last, so the panels cover the debug text, the markers and the arrows.
    if (gestorPantallas != nullptr) gestorPantallas->Dibujar(contexto);
    flags &= ~IJ_DIBUJANDO;
}

int32_t CInterfazJuego::GrabarPasoCamara(const char* fichero, uint32_t tickCamara) {
    return camara ? grabadorCamara.GrabarPaso(fichero, *camara, tickCamara) : 1;
}

// --- labels, chat and watches ---

void CInterfazJuego::PonerDestinatarioChat(int32_t tipo, const char16_t* nombre) {
    destinatarioChat = tipo;
    nombreDestinatario = Texto(nombre);
}

void CInterfazJuego::NotificarOrden(int32_t codigo, const TEnteVigilado* entes, int32_t numero,
                                    const char* nombre) {
    // The code is noted whether or not a script watches for it; Liberar empties the list.
    ordenesVigiladas.push_back(codigo);
    vigilancias.NotificarOrden(DarMundo(), codigo, entes, numero, nombre);
}

// --- what the troop overlays read ---

TPuntoRaton CInterfazJuego::DarRaton() const {
    TPuntoRaton raton;
    DarServiciosShell()->DarPosicionCursor(&raton.x, &raton.y);
    return raton;
}

int32_t CInterfazJuego::DarAnchoPantalla() const {
    return DarServiciosShell()->DarAnchoVentana();
}

int32_t CInterfazJuego::DarAltoPantalla() const {
    return DarServiciosShell()->DarAltoVentana();
}

bool CInterfazJuego::PanelContiene(float x, float y) const {
    // Also guards the dereference below, since IsOculta answers true when there is no interface
    // screen.
    if (IsOculta()) return false;
    const CControlGUI& panel = *pantallaInterfaz;
    return x >= float(panel.DarX()) && x < float(panel.DarX() + panel.DarAncho()) &&
           y >= float(panel.DarY()) && y < float(panel.DarY() + panel.DarAlto());
}

bool CInterfazJuego::CamaraEnModoJuego() const {
    return camara != nullptr && camara->EstaEnModoJuego();
}
