// The game mode's mission start: the load of the settings' mission into the world, the start of
// play and the pictures shown meanwhile.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"
#include "app/LineaComandos.h"
#include "frontend/Configuracion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/PantallaCarga.h"
#include "app/ServiciosPantalla.h"
#include "frontend/FrameVacio.h"
#include "base/ListadoFicheros.h"
#include "base/Mensajes.h"
#include "base/Texto.h"
#include <algorithm>
#include <vector>
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "orders/Aleatorio.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "orders/GrabadorReproductor.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/DisplayDevice.h"
#include "render/textures/ColeccionTexturas.h"
#include "render/textures/LectorImagenes.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kCarpetaPantallas = "PantallasCarga";
constexpr const char* kOpcionDepuracion = "depuracion";

// "-depuracion:HEX" sets those bits of the debug word at every mission start. The debug keys only
// toggle bits under the master bit 0x8, which no key sets: this is the way in to the developer
// views. A value that is not hexadecimal is refused and nothing is set.
uint32_t FlagsDepuracionLineaComandos() {
    const CLineaComandos* linea = DarLineaComandos();
    uint32_t flags = 0;
    if (linea == nullptr || linea->HayOpcion(kOpcionDepuracion) == nullptr) return 0;
    if (!linea->DarValorOpcionHex(kOpcionDepuracion, &flags)) {
        std::fprintf(stderr, "-%s: se esperaban los bits en hexadecimal; no se activa nada\n",
                     kOpcionDepuracion);
        return 0;
    }
    return flags;
}

// The three classes of display width: up to 640, up to 800, wider.
int ClaseAncho(int32_t ancho) {
    return ancho <= 640 ? 0 : (ancho <= 800 ? 1 : 2);
}

constexpr const char* kClasesPantalla[] = {"\\CARGA_6_", "\\CARGA_8_", "\\CARGA_1_"};
constexpr const char* kPantallasDefecto[] = {"\\Load6.bmp", "\\Load8.bmp", "\\Load1.bmp"};
// The overlay drawn over the loading picture, and where, by width class.
constexpr const char* kCapasCarga[] = {"LOADING6.TGA", "LOADING8.TGA", "LOADING1.TGA"};
struct TPosicionCapa {
    float x;
    float y;
};
constexpr TPosicionCapa kPosicionesCapa[] = {{270.0f, 402.0f}, {345.0f, 500.0f}, {430.0f, 641.0f}};
constexpr const char* kTextoEsperaServidor = "Esperando respuesta del servidor";
// Front and back buffer both show the loading picture.
constexpr int kFramesPantallaCarga = 2;

bool EmpiezaSinMayusculas(const char* texto, const std::string& prefijo) {
    for (size_t i = 0; i < prefijo.size(); i++) {
        if (texto[i] == '\0' || MayusculaEspanol(texto[i]) != MayusculaEspanol(prefijo[i])) {
            return false;
        }
    }
    return true;
}

// The folder of a listed name, up to its last backslash; empty when it has none.
std::string Carpeta(const char* nombre) {
    const char* barra = std::strrchr(nombre, '\\');
    return barra != nullptr ? std::string(nombre, size_t(barra - nombre)) : std::string();
}

// The candidates of the listing whose names begin with the prefix, in list order.
std::vector<const char*> Candidatas(CListaFicheros& lista, int clase) {
    std::vector<const char*> candidatas;
    TNodoLista<char*>* primero = lista.DarCabeza();
    if (primero == nullptr) {
        return candidatas;
    }
    const std::string prefijo = Carpeta(primero->elemento) + kClasesPantalla[clase];
    for (TNodoLista<char*>* nodo = primero; nodo != nullptr; nodo = nodo->siguiente) {
        if (EmpiezaSinMayusculas(nodo->elemento, prefijo)) {
            candidatas.push_back(nodo->elemento);
        }
    }
    return candidatas;
}

// A temporary image set of the display's pictures, released when it goes.
class CImagenesPantalla {
public:
    explicit CImagenesPantalla(CDisplayDevice* display) {
        lector.Init();
        lista =
            coleccion.Init(&lector, display->DarRenderDevice(), display->DarDirectDraw()) == 0;
    }
    ~CImagenesPantalla() {
        if (lista) coleccion.End();
    }
    CImagenesPantalla(const CImagenesPantalla&) = delete;
    CImagenesPantalla& operator=(const CImagenesPantalla&) = delete;

    bool EstaLista() const { return lista; }
    // A picture that cannot be loaded leaves its part of the screen black; an overlay keeps its
    // transparency.
    void Cargar(const char* nombre, bool capa) {
        CImagen* cargada = nullptr;
        static_cast<void>(coleccion.Cargar(nombre, capa, capa, false, &cargada));
    }
    CColeccionTexturas& DarColeccion() { return coleccion; }

private:
    CLectorImagenes lector;
    CColeccionTexturas coleccion;
    bool lista = false;
};

}  // namespace

void ElegirPantallaCarga(char* buffer, int32_t tamano, int32_t ancho) {
    const int clase = ClaseAncho(ancho);
    char patron[64];
    std::snprintf(patron, sizeof patron, "%s\\*.*", kCarpetaPantallas);
    CListaFicheros lista;
    lista.Init();
    // A refused pattern leaves the list empty: the class's default picture is shown.
    static_cast<void>(BuscarFicheros(patron, lista));
    const std::vector<const char*> candidatas = Candidatas(lista, clase);
    const char* elegida = kPantallasDefecto[clase];
    if (!candidatas.empty()) {
        const int64_t n = int64_t(candidatas.size());
        const int64_t sorteo = AleatorioPresentacion();
        const int64_t indice = std::min(n * sorteo / kMaxAleatorioPresentacion, n - 1);
        elegida = candidatas[size_t(indice)];
    }
    const char* barra = std::strrchr(elegida, '\\');
    std::snprintf(buffer, size_t(tamano), "%s%s", kCarpetaPantallas,
                  barra != nullptr ? barra : elegida);
    LiberarListaFicheros(lista);
}

// The client's wait for the host: the class's plain loading picture and the text centred over it,
// one frame shown at once.
void CModoAplicacionJuego::DibujarEsperaServidor() {
    if (renderContext == nullptr) {
        return;
    }
    CDisplayDevice* display = DarDisplayDevice();
    const int32_t ancho = int32_t(display->DarAncho());
    const int32_t alto = int32_t(display->DarAlto());
    char imagen[64];
    std::snprintf(imagen, sizeof imagen, "%s%s", kCarpetaPantallas,
                  kPantallasDefecto[ClaseAncho(ancho)]);
    CImagenesPantalla imagenes(display);
    if (!imagenes.EstaLista()) {
        return;
    }
    imagenes.Cargar(imagen, false);
    CColeccionTexturas& coleccion = imagenes.DarColeccion();
    const TEstiloTexto estilo;
    int32_t anchoTexto = 0;
    int32_t altoTexto = 0;
    if (fuente.IsInit()) {
        fuente.MedirTexto(0, 0, nullptr, nullptr, &anchoTexto, &altoTexto, estilo,
                          kTextoEsperaServidor);
    }
    renderContext->Dibujar([&](CRenderContext* contexto) {
        coleccion.DibujarEscalada(imagen, 0.0f, 0.0f, float(ancho), float(alto), contexto);
        if (fuente.IsInit()) {
            fuente.DibujarTexto((ancho - anchoTexto) / 2, (alto - altoTexto) / 2, estilo,
                                contexto, kTextoEsperaServidor);
        }
    });
}

void CModoAplicacionJuego::DibujarPantallaCarga() {
    // Headless there is nothing to show it on.
    if (renderContext == nullptr) {
        return;
    }
    CDisplayDevice* display = DarDisplayDevice();
    const int32_t ancho = int32_t(display->DarAncho());
    const int clase = ClaseAncho(ancho);
    char imagen[256];
    ElegirPantallaCarga(imagen, sizeof imagen, ancho);
    char capa[64];
    std::snprintf(capa, sizeof capa, "%s\\%s", kCarpetaPantallas, kCapasCarga[clase]);
    CImagenesPantalla imagenes(display);
    if (!imagenes.EstaLista()) {
        return;
    }
    imagenes.Cargar(imagen, false);
    imagenes.Cargar(capa, true);
    CColeccionTexturas& coleccion = imagenes.DarColeccion();
    const TPosicionCapa& posicion = kPosicionesCapa[clase];
    const float alto = float(display->DarAlto());
    for (int i = 0; i < kFramesPantallaCarga; i++) {
        renderContext->Dibujar([&](CRenderContext* contexto) {
            coleccion.DibujarEscalada(imagen, 0.0f, 0.0f, float(ancho), alto, contexto);
            coleccion.Dibujar(capa, posicion.x, posicion.y, contexto);
        });
    }
}

int32_t CModoAplicacionJuego::IniciarMision() {
    flagsDebug = HayOpcionLineaComandos("niebla") ? uint32_t{DEPURACION_VER_TODO} : 0u;
    if (HayOpcionLineaComandos("motoropt")) flagsDebug |= DEPURACION_MOTOR_OPT;
    if (MapaDebug()) flagsDebug |= DEPURACION_MAPA;
    flagsDebug |= FlagsDepuracionLineaComandos();
    victoria = false;
    // A game that ran before in this mode has moved the generator on, and taking its world down
    // draws from it too; a sequence stores no state of its own, so its recording and every
    // replay of it start from the same first state, once that world is gone.
    if (mundo != nullptr) {
        mundo->Cerrar();
    }
    static_cast<void>(PonerSemillaAleatorio(1));
    // A game that is not a replay is played at the player's level.
    if (!ReproduciendoSecuencia()) {
        dificultadSecuencia.reset();
    }
    static_cast<void>(grabador->EmpezarGrabacion());
    if (RedIniciada() && EnSesionRed()) {
        return IniciarMisionRed();
    }
    if (mundo == nullptr) {
        CrearMundo();
    }
    const int32_t resultado = CargarMision();
    if (resultado == 0) {
        EmpezarJuego();
        return 0;
    }
    if (resultado != 1) {
        return resultado;
    }
    char texto[512];
    std::snprintf(texto, sizeof texto, "No he podido cargar la misi\xF3n %s!!!!",
                  DarFicheroMision());
    bool cajaVista = true;
    const int32_t respuesta = MostrarMensaje(texto, "ERROR!!!!!!!!", kMensajeError, &cajaVista);
    AvisarMenusCargaFallida(DarFicheroMision(), cajaVista);
    return respuesta;
}

int32_t CModoAplicacionJuego::CargarMision() {
    EmpezarProgresoCarga();
    if (const int resultado = mundo->CargarMision(DarFicheroMision(), this); resultado != 0) {
        return resultado;
    }
    gestorRed->IniciarPartida();
    // Without the alliance matrix every side stands alone; the game still plays.
    static_cast<void>(IniciarAlianzas());
    // Each player's soldiers wear its colour, so two sides of one people tell apart.
    PonerColoresUnidades();
    ReconstruirEquipos();
    gestorRed->EstablecerAlianzasPorEquipo();
    AplicarReglasDeMision(DarConfiguracion()->MisionCampanya != nullptr);
    mundo->IniciarEscenarioVisual(1);
    // The interface's start sets the main loop's step bounds.
    interfaz->Iniciar();
    gestorRed->CrearJugadoresIA();
    TerminarProgresoCarga();
    EsperarInicioRed();
    return 0;
}

void CModoAplicacionJuego::EmpezarProgresoCarga() const {
    const CConfiguracion* configuracion = DarConfiguracion();
    if (configuracion->TipoPartida == kPartidaMision) {
        DarServiciosPantalla()->EmpezarCargaMision(DarFicheroMision(), configuracion->LEVEL_SP);
    } else {
        DarServiciosPantalla()->EmpezarCargaPartida(DarFicheroMision(),
                                                    configuracion->numJugadoresPartida);
    }
}

void CModoAplicacionJuego::TerminarProgresoCarga() const {
    if (DarConfiguracion()->TipoPartida == kPartidaMision) {
        DarServiciosPantalla()->TerminarCargaMision();
    } else {
        DarServiciosPantalla()->TerminarCargaPartida();
    }
}

void CModoAplicacionJuego::EmpezarJuego() {
    flagsModo &= ~(JUEGO_DETENIDO | JUEGO_SIN_DIBUJAR);
    PedirResincronizacion();
    interfaz->MostrarInicioRed(false);
    static_cast<void>(mundo->Iniciar());
    if (CCivilizacion* local = DarCivilizacionLocal(0)) {
        const TVector2D inicio{float(local->DarPosicionInicialX()),
                               float(local->DarPosicionInicialZ())};
        camara->MirarPunto(inicio, false, true);
    }
    PasarVistaDepuracion();
}

void CModoAplicacionJuego::IniciarBarraPantallaCarga(int32_t total) {
    IniciarBarraProgreso(total);
}

void CModoAplicacionJuego::SumarProgresoPantallaCarga(int32_t pasos) {
    SumarProgresoBarra(pasos);
}

void CModoAplicacionJuego::TerminarBarraPantallaCarga() {
    TerminarBarraProgreso();
}
