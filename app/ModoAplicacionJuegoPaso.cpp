// The game mode's logic step: the world steps through the game manager, the sound follows the
// camera, and the one stored request is carried out here, never in its requester's call stack.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"
#include "frontend/Configuracion.h"
#include "app/GestorSonidosJuego.h"
#include "app/ModoAplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/Ventana.h"
#include "base/ListadoFicheros.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "interface/ListaReproduccion.h"
#include "interface/SecuenciaCamara.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/GestorRedJuego.h"
#include "orders/GrabadorReproductor.h"
#include "world/Mundo.h"

namespace {

// Debug steps run three world updates each.
constexpr int kPasosDepuracion = 3;

// The menus' notice of a save or mission that did not load: the localized failure and the file's
// name, without its folder and extension.
std::u16string AvisoCargaFallida(const char* fichero) {
    char nombre[kLongNombrePeticion];
    std::snprintf(nombre, sizeof nombre, "%s", DarNombreFichero(fichero));
    if (char* punto = std::strrchr(nombre, '.')) {
        *punto = '\0';
    }
    char16_t ancho[kLongNombrePeticion];
    return std::u16string(DarTexto("LTEXT_MSG_ERROR_LOADING_GAME")) + u": " +
           AAnchoN(ancho, nombre, kLongNombrePeticion);
}

}  // namespace

bool CModoAplicacionJuego::Actualizar(uint32_t tiempo) {
    const bool resultado = RedIniciada() && EnSesionRed() ? PasoRed(tiempo) : PasoUnJugador(tiempo);
    ActualizarOyente();
    ActualizarSonido(tiempo);
    ++pasos;
    RealizarPeticion();
    if ((flagsModo & JUEGO_MISION_TERMINADA) != 0) {
        CuentaFinMision();
    }
    return resultado;
}

void CModoAplicacionJuego::ActualizarTick(uint32_t tiempo) {
    if (camara != nullptr) {
        camara->Tick();
    }
    if (interfaz != nullptr) {
        interfaz->Tick(tiempo);
    }
}

bool CModoAplicacionJuego::PasoPausado() const {
    const bool pasoAPaso = FlagDepuracion(flagsDebug, DEPURACION_PASO_A_PASO);
    return (pasoAPaso && (flagsDebug & DEPURACION_PASO_PEDIDO) == 0) || mundo == nullptr ||
           !mundo->EstaCargado() || (flagsModo & JUEGO_SIN_LOGICA) != 0 ||
           interfaz == nullptr || !interfaz->MuestraPantallaJuego();
}

bool CModoAplicacionJuego::PasoUnJugador(uint32_t tiempo) {
    if (gestorRed == nullptr) {
        return true;
    }
    if (PasoPausado()) {
        if ((flagsModo & (JUEGO_PASO_REDUCIDO | JUEGO_PAUSADO)) == JUEGO_PASO_REDUCIDO &&
            mundo != nullptr && mundo->EstaCargado()) {
            PasoMundoReducido();
            // The orders a game executed during its reduced steps replay at their ticks.
            PasoReproductor();
        }
        PasoGestorRed();
        ActualizarMenu(tiempo);
        return true;
    }
    const bool depuracion = FlagDepuracion(flagsDebug, DEPURACION_TRES_PASOS);
    for (int vez = 0; vez < (depuracion ? kPasosDepuracion : 1); vez++) {
        PasoMundo();
        PasoSecuenciaCamara();
        PasoReproductor();
        PasoGestorRed();
        PasoListaReproduccion();
    }
    flagsDebug &= ~DEPURACION_PASO_PEDIDO;
    ActualizarMenu(tiempo);
    return true;
}

void CModoAplicacionJuego::PasoMundo() {
    mundo->Actualizar();
    PasoPresentacion();
}

void CModoAplicacionJuego::PasoMundoReducido() {
    mundo->ActualizarEscenarioYScript();
    PasoPresentacion();
}

void CModoAplicacionJuego::PasoSecuenciaCamara() {
    if (secuenciaCamara != nullptr) {
        secuenciaCamara->Paso();
    }
}

void CModoAplicacionJuego::PasoReproductor() {
    grabador->ReproducirTick(mundo->DarTicks());
}

void CModoAplicacionJuego::PasoGestorRed() {
    gestorRed->Actualizar();
}

void CModoAplicacionJuego::PasoListaReproduccion() {
    if (listaReproduccion != nullptr && listaReproduccion->EstaCargada()) {
        listaReproduccion->Paso();
    }
}

// The listener stands on the camera's ground point and faces where the camera's x axis points.
void CModoAplicacionJuego::ActualizarOyente() {
    CGestorSonidosJuego* sonidos = DarGestorSonidosJuego();
    if (sonidos == nullptr || camara == nullptr) {
        return;
    }
    const float giro = camara->DarGiro();
    sonidos->PonerAnguloOyente(std::atan2(std::sin(giro), std::cos(giro)));
    const TVector2D suelo = camara->DarPuntoSuelo();
    sonidos->PonerPosicionOyente(suelo.x, suelo.z);
}

void CModoAplicacionJuego::ActualizarSonido(uint32_t tiempo) {
    CGestorSonidosJuego* sonidos = DarGestorSonidosJuego();
    if (sonidos == nullptr) {
        return;
    }
    const bool otraPantalla = interfaz != nullptr && !interfaz->MuestraPantallaJuego();
    sonidos->PonerSilencioJuego(otraPantalla || (flagsModo & JUEGO_SONIDO_PAUSADO) != 0);
    sonidos->Actualizar(tiempo);
}

int32_t CModoAplicacionJuego::PonerPeticion(int32_t tipo, const char* nombre, int32_t valor) {
    if (tipo == PETICION_VOLVER_JUEGO) {
        PedirVolverAlJuego();
        return 1;
    }
    tipoPeticion = tipo;
    valorPeticion = valor;
    const int escritos =
        std::snprintf(nombrePeticion, sizeof nombrePeticion, "%s", nombre != nullptr ? nombre : "");
    return escritos < kLongNombrePeticion ? escritos + 1 : kLongNombrePeticion;
}

void CModoAplicacionJuego::RealizarPeticion() {
    if (vueltaPedida) {
        vueltaPedida = false;
        VolverAlJuego();
    }
    switch (tipoPeticion) {
    case PETICION_CARGAR_PARTIDA: CargarPartidaPedida(); break;
    case PETICION_CAMARA_SECUENCIA: ReproducirCamaraPedida(1); break;
    case PETICION_SECUENCIA: ReproducirCamaraPedida(0); break;
    case PETICION_LISTA_SECUENCIAS: CargarListaPedida(); break;
    case PETICION_RESOLUCION: CambiarResolucionPedida(); break;
    default: break;
    }
}

// A saved game that is not there yet is asked for again at the next step. One that does not load
// leads back to the menus, which say why when no box could.
void CModoAplicacionJuego::CargarPartidaPedida() {
    if (!ExisteFichero(nombrePeticion, nullptr)) {
        return;
    }
    tipoPeticion = PETICION_NINGUNA;
    const std::string fichero = nombrePeticion;
    if (Init(1) != 0) {
        CambiarModoAplicacion(kModoMenu);
        return;
    }
    if (grabador->CargarPartida(fichero.c_str()) != 0) {
        AvisarMenusCargaFallida(fichero.c_str(), grabador->FalloCargaVisto());
        CambiarModoAplicacion(kModoMenu);
        return;
    }
    PedirResincronizacion();
}

void CModoAplicacionJuego::AvisarMenusCargaFallida(const char* fichero, bool cajaVista) {
    if (!cajaVista) {
        DarConfiguracion()->avisoMenus = AvisoCargaFallida(fichero);
    }
}

// argumento 1: only the camera path of the sequence; 0: the recorded sequence plays with it.
// A playing list asks for its entries this way: it outlives the rebuilt game, which it keeps
// blocked as it found it.
void CModoAplicacionJuego::ReproducirCamaraPedida(int32_t argumento) {
    tipoPeticion = PETICION_NINGUNA;
    const std::string fichero = nombrePeticion;
    std::unique_ptr<CListaReproduccion> lista = std::move(listaReproduccion);
    if (Init(argumento) != 0) {
        CambiarModoAplicacion(kModoMenu);
        return;
    }
    if (lista != nullptr && lista->EstaCargada()) {
        listaReproduccion = std::move(lista);
        interfaz->BloquearInterfaz(true);
    }
    if (argumento == 1) {
        PedirResincronizacion();
    } else {
        // A sequence that cannot be played leaves the game as Init made it.
        static_cast<void>(grabador->ReproducirSecuencia(fichero.c_str()));
    }
    CargarSecuenciaCamara(fichero.c_str());
}

// A camera path that cannot be read is dropped.
void CModoAplicacionJuego::CargarSecuenciaCamara(const char* nombre) {
    secuenciaCamara = std::make_unique<CSecuenciaCamara>();
    if (secuenciaCamara->Cargar(nombre, this) != 0) {
        secuenciaCamara.reset();
        return;
    }
    // An entry of the list without a duration ends with its camera path.
    secuenciaCamara->PonerLista(listaReproduccion.get());
}

// A play list that cannot be read leaves the list unloaded; the interface is blocked all the
// same, as the list's sequences would block it.
void CModoAplicacionJuego::CargarListaPedida() {
    tipoPeticion = PETICION_NINGUNA;
    static_cast<void>(listaReproduccion->Cargar(nombrePeticion, this));
    interfaz->BloquearInterfaz(true);
}

void CModoAplicacionJuego::CambiarResolucionPedida() {
    DarConfiguracion()->GAME_RES = valorPeticion;
    AplicarResolucion(valorPeticion);
    tipoPeticion = PETICION_NINGUNA;
}

void CModoAplicacionJuego::AplicarResolucion(int32_t indice) {
    AplicarResolucionJuego();
    const TModoPantalla modo = DarResolucionJuego(indice);
    const bool pequenya = modo.ancho == 640 && modo.alto == 480;
    // A layout that cannot be read leaves the one in use.
    static_cast<void>(pequenya ? interfaz->CargarPantallas640()
                               : interfaz->CargarPantallasNormales());
    CubrirDisenyoConMenu();
}
