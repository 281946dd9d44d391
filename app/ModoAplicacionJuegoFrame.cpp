// The game mode's frame: the camera's view above the interface panel, the world's and the
// interface's per-frame steps, the frame's drawing with its overlays, the recording mode's
// screenshots and the message pump.
#include <cmath>
#include <cstdio>

#include "app/Aplicacion.h"
#include "app/DatosAplicacion.h"
#include "app/GestorCursores.h"
#include "app/ModoAplicacionJuego.h"
#include "app/Ventana.h"
#include "base/Fichero.h"
#include "base/ImagenTga.h"
#include "base/GestorMemoria.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "frontend/FrameVacio.h"
#include "interface/Camara.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/InterfazJuego.h"
#include "interface/MiniMapaDepuracion.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/GestorRedJuego.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderBuffer.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"
#include "world/IEscenarioVisual.h"
#include "world/Mundo.h"
#include "world/VistaDepuracionMapa.h"

namespace {

constexpr uint32_t kNegro = 0xFF000000;
// The sky a world without scenery is drawn on.
constexpr uint32_t kColorSinEscenario = 0xFF8888FF;
constexpr uint32_t kColorDepuracion = 0xFFFFFFFF;
// Debug bit of the scenery's statistics overlay (frame rate, frame times, polygons, options).
constexpr uint32_t DEPURACION_ESTADISTICAS_RENDER = 0x2000;
// The screenshots' counter: it goes on across frames and games.
int32_t g_contadorCapturas = 0;

// The network statistics overlay: ten lines from y 380, 10 pixels apart.
constexpr int32_t kYEstadisticasRed = 380;
constexpr int32_t kLineaDepuracion = 10;
struct TLineaEstadistica {
    const char* formato;
    int32_t (*valor)();
};
constexpr TLineaEstadistica kEstadisticasRed[] = {
    {"Env\xEDos:                 %d", DarMensajesEnviados},
    {"Recepciones:            %d", DarMensajesRecibidos},
    {"Env\xEDos Fallidos:        %d", DarEnviosFallidos},
    {"Recepciones Fallidas:   %d", DarRecepcionesFallidas},
    {"Bytes Enviados:         %d", DarBytesEnviados},
    {"Bytes Recibidos:        %d", DarBytesRecibidos},
    {"Bytes/Sec Enviados:     %d", DarBytesPorSegundoEnviados},
    {"Bytes/Sec Recibidos:    %d", DarBytesPorSegundoRecibidos},
    {"Paquetes/Sec Enviados:  %d", DarMensajesPorSegundoEnviados},
    {"Paquetes/Sec Recibidos: %d", DarMensajesPorSegundoRecibidos},
};

// The up direction of a camera looking along dir: the world's up unless it looks straight up or
// down, then the map's x axis, which the camera faces.
TVector3 Arriba(const TVector3& dir) {
    return std::fabs(dir.x) + std::fabs(dir.z) > 1e-6f ? CrearVector3(0.0f, 1.0f, 0.0f)
                                                         : CrearVector3(1.0f, 0.0f, 0.0f);
}

// The minimap of the root screen of an active interface; null when there is none.
IMiniMapaDepuracion* MiniMapaRaiz(const CInterfazJuego* interfaz) {
    const bool raiz = interfaz != nullptr && interfaz->EstaActiva() && interfaz->HayPantallaRaiz();
    return raiz ? DarMiniMapaDepuracion() : nullptr;
}

}  // namespace

TVista3D CalcularVista3D(int32_t ancho, int32_t alto, bool conPanel) {
    TVista3D vista;
    const int32_t altoVista = conPanel ? alto - CModoAplicacionJuego::kAltoPanel : alto;
    vista.rectangulo = TRectViewport{0, 0, ancho, altoVista > 0 ? altoVista : 0};
    if (conPanel && alto > 0) {
        vista.abajo = -(2.0f * float(vista.rectangulo.alto) / float(alto) - 1.0f);
    }
    return vista;
}

void SiguienteNombreCaptura(const char* prefijo, char* nombre, int32_t tamano) {
    do {
        std::snprintf(nombre, size_t(tamano), "Capturas\\%s%05d.tga", prefijo,
                      g_contadorCapturas);
        ++g_contadorCapturas;
    } while (ExisteFichero(nombre, nullptr));
}

// The panel shows unless the interface is hidden or every frame is recorded whole.
bool CModoAplicacionJuego::HayPanel() const {
    return interfaz != nullptr && !interfaz->IsOculta() && !GrabandoPartida();
}

void CModoAplicacionJuego::DarRectanguloVista(TRectViewport* rectangulo) const {
    const CVentana* ventana = DarVentana();
    *rectangulo = CalcularVista3D(ventana->DarAncho(), ventana->DarAlto(), HayPanel()).rectangulo;
}

float CModoAplicacionJuego::FraccionJuego(float fraccion) const {
    const bool pasoAPaso = FlagDepuracion(flagsDebug, DEPURACION_PASO_A_PASO);
    const bool otraPantalla = interfaz != nullptr && !interfaz->MuestraPantallaJuego();
    return pasoAPaso || (flagsModo & JUEGO_SIN_LOGICA) != 0 || otraPantalla ? 1.0f : fraccion;
}

void CModoAplicacionJuego::InterpolarTick(float fraccion) {
    if ((flagsModo & JUEGO_SIN_DIBUJAR) != 0) {
        return;
    }
    if (renderContext != nullptr && camara != nullptr) {
        PrepararVista(fraccion);
    }
    if (interfaz != nullptr) {
        TRectViewport rectangulo;
        DarRectanguloVista(&rectangulo);
        interfaz->PonerRectanguloVista(rectangulo);
        interfaz->Actualizar(contexto->EstaInicializado() ? contexto.get() : nullptr,
                             FraccionJuego(fraccion));
    }
}

// The projection fills only the 3D view; the context is made again on the camera's view.
void CModoAplicacionJuego::PrepararVista(float fraccion) {
    CDisplayDevice* display = DarDisplayDevice();
    const CVentana* ventana = DarVentana();
    if (display->DarAncho() > 0) {
        vista->PonerAspecto(float(display->DarAlto()) / float(display->DarAncho()));
    }
    const TVista3D vista3D = CalcularVista3D(ventana->DarAncho(), ventana->DarAlto(), HayPanel());
    vista->PonerVentana(-1.0f, 1.0f, 1.0f, vista3D.abajo);
    camara->Actualizar(fraccion);
    const TVector3 posicion = camara->DarPosicion();
    const TVector3 direccion = camara->DarDireccion();
    // A camera that cannot be looked through keeps the last view.
    static_cast<void>(vista->MirarDesde(posicion, posicion.Sumar(direccion), Arriba(direccion)));
    contexto->End();
    if (contexto->Init(display, display->DarBackBuffer(), *vista) == 0) {
        static_cast<void>(contexto->PonerViewportRect(vista3D.rectangulo));
    }
}

void CModoAplicacionJuego::Interpolar(float fraccion) {
    if ((flagsModo & JUEGO_SIN_DIBUJAR) != 0) {
        return;
    }
    const float f = FraccionJuego(fraccion);
    DarVentana()->OlvidarFalloRestauracion();
    const bool dibujable = contexto->EstaInicializado();
    if (mundo != nullptr && mundo->EstaCargado() && mundo->EstaListo() && dibujable &&
        mundo->DarEscenarioVisual() != nullptr) {
        mundo->DarEscenarioVisual()->Preparar(contexto.get(), f, mapaCompleto);
    }
    if (dibujable) {
        TRectViewport rectangulo;
        DarRectanguloVista(&rectangulo);
        static_cast<void>(contexto->PonerViewportRect(rectangulo));
    }
    if (mundo != nullptr && mundo->EstaCargado()) {
        mundo->ActualizarInterpolado(f, f);
    }
}

void CModoAplicacionJuego::Render() {
    CDisplayDevice* display = DarDisplayDevice();
    if (renderContext == nullptr || display == nullptr || display->IsInactivo()) {
        return;
    }
    const bool jugando = mundo != nullptr && mundo->EstaCargado() &&
                         (flagsModo & JUEGO_SIN_DIBUJAR) == 0 && contexto->EstaInicializado();
    if (!jugando) {
        // Until the game is drawn the player sees an empty frame with the cursor, drawn again only
        // when the cursor moves.
        renderContext->DibujarSiCambia(
            [](CRenderContext* marco) { DarGestorCursores()->Dibujar(marco); });
        return;
    }
    // A scene that cannot begin may come from a window whose size changed; the frame is still
    // shown.
    if (display->BeginScene() != 0) {
        display->ComprobarTamanoVentana();
    } else if (GrabandoPartida()) {
        RenderGrabacion(display);
    } else {
        RenderNormal();
        static_cast<void>(display->EndScene());
    }
    if (!GrabandoPartida()) {
        PasadaMiniMapa(display);
    }
    if (display->Presentar(kPresentarEsperar) != 0) {
        return;
    }
    TRectViewport rectangulo;
    DarRectanguloVista(&rectangulo);
    static_cast<void>(contexto->PonerViewportRect(rectangulo));
}

void CModoAplicacionJuego::RenderNormal() {
    const uint32_t fondo = mundo->HayEscenarioVisual() ? kNegro : kColorSinEscenario;
    static_cast<void>(contexto->Activar(true, fondo, true, 1.0f));
    // The shapes of the last frame go; the world's drawing queues this frame's.
    if (CVistaDepuracionMapa* vistaDepuracion = mundo->DarVistaDepuracion()) {
        vistaDepuracion->Vaciar();
    }
    mundo->Render(contexto.get(), mapaCompleto);
    if (interfaz != nullptr) interfaz->Dibujar3D(contexto.get());
    const CVentana* ventana = DarVentana();
    static_cast<void>(contexto->PonerViewport(0, 0, ventana->DarAncho(), ventana->DarAlto()));
    if (interfaz != nullptr) interfaz->Dibujar2D(contexto.get());
    if (menuJuego != nullptr) menuJuego->Dibujar(contexto.get());
    DarGestorCursores()->Dibujar(contexto.get());
    DibujarDepuracion(contexto.get());
    contexto->Desactivar();
}

// Every frame of a recording is kept whole, without interface, menu or cursor.
void CModoAplicacionJuego::RenderGrabacion(CDisplayDevice* display) {
    const uint32_t fondo = mundo->HayEscenarioVisual() ? kNegro : kColorSinEscenario;
    static_cast<void>(contexto->Activar(true, fondo, true, 1.0f));
    const CVentana* ventana = DarVentana();
    static_cast<void>(contexto->PonerViewport(0, 0, ventana->DarAncho(), ventana->DarAlto()));
    mundo->Render(contexto.get(), mapaCompleto);
    contexto->Desactivar();
    static_cast<void>(display->EndScene());
    GuardarCaptura();
}

// A frame that cannot be read or written is missing from the recording; the game goes on.
void CModoAplicacionJuego::GuardarCaptura() {
    uint32_t ancho = 0;
    uint32_t alto = 0;
    uint32_t* pixeles = nullptr;
    if (contexto->CapturarImagen(&ancho, &alto, &pixeles) != 0) {
        return;
    }
    char nombre[512];
    SiguienteNombreCaptura(DarNombreGrabacion(), nombre, sizeof nombre);
    char ruta[1024];
    CFichero fichero;
    if (RutaBajoRaiz(nombre, ruta, sizeof ruta) == 0 &&
        fichero.Abrir(ruta, FICHERO_ESCRITURA_BINARIA) == 0) {
        static_cast<void>(EscribirTGA(&fichero, int32_t(ancho), int32_t(alto), pixeles));
        fichero.Cerrar();
    }
    Liberar(pixeles);
}

void CModoAplicacionJuego::DibujarDepuracion(CRenderContext* destino) {
    if ((flagsDebug & DEPURACION_ACTIVA) == 0) {
        return;
    }
    if ((flagsDebug & DEPURACION_GESTOR_RED) != 0 && gestorRed != nullptr) {
        gestorRed->DibujarOverlay(destino);
    }
    if ((flagsDebug & DEPURACION_ESTADISTICAS_RED) != 0) {
        DibujarEstadisticasRed(destino);
    }
    if ((flagsDebug & DEPURACION_ESTADISTICAS_RENDER) != 0 && escenario != nullptr) {
        escenario->DarEstadisticaRender(destino, DarDatosAplicacion().cursorHardware);
    }
}

void CModoAplicacionJuego::PasarVistaDepuracion() {
    IMiniMapaDepuracion* miniMapa = MiniMapaRaiz(interfaz.get());
    if (mundo != nullptr && mundo->EstaCargado() && miniMapa != nullptr) {
        miniMapa->PonerVistaDepuracion(mundo->DarVistaDepuracion());
    }
}

// The shapes the world queued while it drew become the view's picture at the size of the
// minimap's map area, which the minimap then draws over that area.
void CModoAplicacionJuego::PasadaMiniMapa(CDisplayDevice* display) {
    CVistaDepuracionMapa* vistaDepuracion = mundo->DarVistaDepuracion();
    IMiniMapaDepuracion* miniMapa = MiniMapaRaiz(interfaz.get());
    if (vistaDepuracion == nullptr || miniMapa == nullptr || display->BeginScene() != 0) {
        return;
    }
    const TRectViewport area = miniMapa->DarAreaMapa();
    vistaDepuracion->Dibujar(area.ancho, area.alto);
    if (contexto->Activar(false, 0, false, 1.0f) == 0) {
        const CVentana* ventana = DarVentana();
        static_cast<void>(
            contexto->PonerViewport(0, 0, ventana->DarAncho(), ventana->DarAlto()));
        miniMapa->DibujarDepuracion(contexto.get());
        contexto->Desactivar();
    }
    static_cast<void>(display->EndScene());
}

void CModoAplicacionJuego::DibujarEstadisticasRed(CRenderContext* destino) const {
    if (!RedIniciada()) {
        return;
    }
    int32_t y = kYEstadisticasRed;
    for (const TLineaEstadistica& linea : kEstadisticasRed) {
        char texto[64];
        std::snprintf(texto, sizeof texto, linea.formato, linea.valor());
        destino->ImprimirTexto(0, y, kColorDepuracion, texto);
        y += kLineaDepuracion;
    }
}

bool CModoAplicacionJuego::ProcesarMensajes() {
    const bool salir = CModoAplicacion::ProcesarMensajes();
    ProcesarMensajesRed();
    return salir;
}

// The host takes every message waiting; a client steps its manager once.
void CModoAplicacionJuego::ProcesarMensajesRed() {
    CGestorRedJuego* red = DarGestorRedMulti();
    if (red == nullptr || !RedIniciada() || !EnSesionRed()) {
        return;
    }
    if (EsHost()) {
        while (!red->RecibirMensajes()) {
        }
    } else {
        red->Actualizar();
    }
}

void CModoAplicacionJuego::RecargarTextosJuego() {
    // Texts that cannot be read again stay as they were.
    static_cast<void>(RecargarTextos());
    if (interfaz != nullptr && interfaz->MuestraPantallaJuego()) {
        interfaz->ReconstruirTutorial();
    }
}

const char16_t* CModoAplicacionJuego::DarReloj() const {
    return interfaz != nullptr && interfaz->EstaActiva() ? interfaz->DarReloj() : u"";
}
