#include "interface/ControladorMenusJuego.h"

#include <cstring>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/LectorGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/ModoJuegoInterfaz.h"

namespace {

constexpr const char* kClavesDialogo[NUM_DIALOGOS] = {
    "LTEXT_MSG_SALIDA_JUEGO", "LTEXT_MSG_SALIDA_PARTIDA", "LTEXT_MSG_REINICIAR_PARTIDA",
    "LTEXT_MSG_VICTORIA",     "LTEXT_MSG_DERROTA",        "LTEXT_MSG_FIN_SECUENCIA",
};

// Kinds of game of the settings.
constexpr int32_t kPartidaRed = 1;
constexpr int32_t kPartidaEscaramuza = 2;

bool Es(const char* nombre, const char* buscado) {
    return nombre != nullptr && CompararSinMayusculas(nombre, buscado) == 0;
}

}  // namespace

const char* CControladorMenusJuego::DarLayout(int32_t tipoPartida) {
    switch (tipoPartida) {
    case kPartidaRed: return kMenuMulti;
    case kPartidaEscaramuza: return kMenuSkirmish;
    default: return kMenuSingle;
    }
}

const char* CControladorMenusJuego::DarClaveDialogo(int32_t tipo) {
    return tipo >= 0 && tipo < NUM_DIALOGOS ? kClavesDialogo[tipo] : nullptr;
}

CControladorMenusJuego::CControladorMenusJuego()
    : lector(std::make_unique<CLectorGUI>()),
      recursos(std::make_unique<CGestorRecursosGUI>()),
      pantallas(std::make_unique<CGestorPantallas>()) {}

CControladorMenusJuego::~CControladorMenusJuego() {
    End();
}

int32_t CControladorMenusJuego::Init(IModoJuegoInterfaz* nuevoModo, int32_t tipoPartida,
                                     const char* nombre, CRenderDevice* renderDevice,
                                     plat::GfxSystem* directDraw) {
    End();
    modo = nuevoModo;
    if (lector->Cargar(DarLayout(tipoPartida), nullptr, nullptr) != 0 ||
        recursos->Init(lector.get(), renderDevice, directDraw) != 0 ||
        pantallas->Init(recursos.get()) != 0) {
        End();
        return 1;
    }
    pantallas->PonerReceptor(this);
    const char* inicial = nombre == nullptr ? kPantallaDialogo : nombre;
    CambiarPantalla(lector->BuscarPantalla(inicial) != nullptr ? inicial : kMenuJuego);
    if (pantallas->DarNumPantallas() == 0) {
        End();
        return 1;
    }
    activo = true;
    return 0;
}

void CControladorMenusJuego::End() {
    pantallas->End();
    recursos->End();
    lector->End();
    modo = nullptr;
    activo = false;
    pantalla.clear();
    pendiente.clear();
    cubierta.clear();
    dialogo = -1;
}

void CControladorMenusJuego::Actualizar(uint32_t tiempo) {
    if (!pendiente.empty()) {
        std::string nombre;
        nombre.swap(pendiente);
        CambiarPantalla(nombre);
    }
    pantallas->Tick(tiempo);
}

void CControladorMenusJuego::Dibujar(CRenderContext* contexto) {
    pantallas->Dibujar(contexto);
}

void CControladorMenusJuego::Redimensionar(int32_t ancho, int32_t alto) {
    for (int32_t i = 0; i < pantallas->DarNumPantallas(); i++) {
        pantallas->DarPantalla(i)->Redimensionar(ancho, alto);
    }
}

// A screen destroyed inside its own button's event would pull the ground from under it.
void CControladorMenusJuego::MostrarPantalla(const std::string& nombre) {
    if (notificando) {
        pendiente = nombre;
    } else {
        CambiarPantalla(nombre);
    }
}

// A screen the layout cannot make leaves none shown.
void CControladorMenusJuego::CambiarPantalla(const std::string& nombre) {
    while (pantallas->DarNumPantallas() > 0) {
        pantallas->Desapilar();
    }
    pantalla.clear();
    CVentanaGUI* nueva = lector->CrearPantalla(pantallas.get(), nombre.c_str(), nullptr);
    if (nueva == nullptr) {
        return;
    }
    pantallas->Apilar(nueva);
    pantalla = nombre;
    if (nombre == kPantallaDialogo) {
        PonerTextoDialogo();
    }
}

void CControladorMenusJuego::PonerTextoDialogo() {
    CVentanaGUI* cima = pantallas->DarCima();
    CControlGUI* texto = cima != nullptr ? cima->BuscarHijo(kTextoDialogo) : nullptr;
    const char* clave = DarClaveDialogo(dialogo);
    if (texto != nullptr && clave != nullptr) {
        texto->PonerTextoW(DarTexto(clave));
    }
}

void CControladorMenusJuego::MostrarDialogo(bool mostrar, int32_t tipo) {
    if (!mostrar) {
        CancelarDialogo();
        return;
    }
    if (DarClaveDialogo(tipo) == nullptr) {
        return;
    }
    const std::string& actual = notificando && !pendiente.empty() ? pendiente : pantalla;
    if (actual != kPantallaDialogo) {
        cubierta = actual;
    }
    dialogo = tipo;
    MostrarPantalla(kPantallaDialogo);
}

// Back to the screen the dialog covered; a dialog that covered none was all there was to the
// menu, so play resumes.
void CControladorMenusJuego::CancelarDialogo() {
    dialogo = -1;
    if (cubierta.empty()) {
        if (modo != nullptr) modo->PedirVolverAlJuego();
        return;
    }
    std::string anterior;
    anterior.swap(cubierta);
    MostrarPantalla(anterior);
}

void CControladorMenusJuego::AceptarDialogo() {
    if (modo == nullptr) {
        return;
    }
    const int32_t tipo = dialogo;
    switch (tipo) {
    case DIALOGO_SALIDA_JUEGO: modo->ConfirmarSalida(); break;
    case DIALOGO_SALIDA_PARTIDA:
        static_cast<void>(modo->FinalizarPartida(modo->DarVictoria(), true));
        break;
    case DIALOGO_REINICIAR_PARTIDA: modo->ReiniciarPartida(); break;
    case DIALOGO_VICTORIA:
    case DIALOGO_DERROTA:
        static_cast<void>(modo->FinalizarPartida(tipo == DIALOGO_VICTORIA, true));
        break;
    case DIALOGO_FIN_SECUENCIA: static_cast<void>(modo->FinalizarPartida(false, true)); break;
    default: break;
    }
}

void CControladorMenusJuego::NotificarEvento(const TEventoGUI& evento) {
    const char* nombre = evento.origen != nullptr ? evento.origen->DarNombre() : nullptr;
    const bool escape = evento.tipo == kEventoCancelar;
    // Enter fires the default button as a press of it.
    if (evento.tipo != kEventoWidget && evento.tipo != kEventoAceptar && !escape) {
        return;
    }
    notificando = true;
    if (Es(nombre, "AceptarDialogo") && !escape) {
        AceptarDialogo();
    } else if (Es(nombre, "CancelarDialogo") || (escape && pantalla == kPantallaDialogo)) {
        CancelarDialogo();
    } else if (Es(nombre, "Salir") || escape) {
        if (modo != nullptr) modo->PedirVolverAlJuego();
    } else if (Es(nombre, "AbortarPartida")) {
        MostrarDialogo(true, DIALOGO_SALIDA_PARTIDA);
    } else if (Es(nombre, "ReiniciarPartida")) {
        MostrarDialogo(true, DIALOGO_REINICIAR_PARTIDA);
    }
    notificando = false;
}
