#include "interface/InterfazJuego.h"

#include <cstdio>

#include "base/TablaTextos.h"
#include "interface/ModoJuegoInterfaz.h"
#include "render/draw/RenderContext.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kColorRotulo = 0xFFFFE080;
// The world's time of one tick, in milliseconds.
constexpr int32_t kMsTick = 66;
// The debug font's cell.
constexpr int32_t kAnchoLetra = 8;

std::u16string Texto(const char16_t* texto) {
    return texto != nullptr ? std::u16string(texto) : std::u16string();
}

}  // namespace

int32_t CInterfazJuego::Init(IModoJuego* nuevoModo, int32_t nuevoArgumento) {
    End();
    modo = nuevoModo;
    argumento = nuevoArgumento;
    activa = true;
    return 0;
}

void CInterfazJuego::End() {
    modo = nullptr;
    activa = false;
    iniciada = false;
    inicioRed = false;
    oculta = false;
    bloqueada = false;
    raizOculta = false;
    panelXtraInfo = false;
    flags = 0;
    rotuloVictoria.clear();
    destinatarioChat = CHAT_TODOS;
    destinatarioAlternativo = CHAT_TODOS;
    nombreDestinatario.clear();
    destinoEntrada = nullptr;
    modoAplicacion = nullptr;
    camara = nullptr;
    gestorRed = nullptr;
    civilizacion = nullptr;
    disenyo.clear();
    lineasChat.clear();
    avisos.clear();
    ordenesVigiladas.clear();
    vigilancias.Vaciar();
    tutorial.Vaciar();
}

int32_t CInterfazJuego::CargarDisenyo(const char* fichero) {
    disenyo = fichero != nullptr ? fichero : "";
    return 0;
}

void CInterfazJuego::NotificarOrden(int32_t codigo, const TEnteVigilado* entes, int32_t numero,
                                    const char* nombre) {
    ordenesVigiladas.push_back(codigo);
    vigilancias.NotificarOrden(modo ? modo->DarMundoJuego() : nullptr, codigo, entes, numero,
                               nombre);
}

// A line names its sender before the text, as the chat list shows it.
void CInterfazJuego::AnyadirMensajeChat(int32_t /*tipo*/, const char16_t* emisor,
                                        const char16_t* texto,
                                        const char16_t* /*destinatario*/) {
    const std::u16string quien = Texto(emisor);
    lineasChat.push_back(quien.empty() ? Texto(texto) : quien + u": " + Texto(texto));
}

void CInterfazJuego::AnyadirTextoChat(const char16_t* texto) {
    lineasChat.push_back(Texto(texto));
}

void CInterfazJuego::MostrarRotuloVictoria(bool mostrar, const char* clave) {
    rotuloVictoria = mostrar && clave != nullptr ? clave : "";
}

void CInterfazJuego::MostrarPantallaResultado(bool victoria) {
    if (modoAplicacion != nullptr) {
        static_cast<void>(modoAplicacion->FinalizarPartida(victoria, true));
    }
}

void CInterfazJuego::PonerDestinatarioChat(int32_t tipo, const char16_t* nombre) {
    destinatarioChat = tipo;
    nombreDestinatario = Texto(nombre);
}

const char16_t* CInterfazJuego::DarReloj() {
    reloj.clear();
    CMundo* mundo = modo != nullptr ? modo->DarMundoJuego() : nullptr;
    if (mundo == nullptr) {
        return reloj.c_str();
    }
    const int32_t segundos = mundo->DarTicks() * kMsTick / 1000;
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d:%02d", segundos / 60, segundos % 60);
    for (const char* c = texto; *c != '\0'; c++) {
        reloj.push_back(char16_t(*c));
    }
    return reloj.c_str();
}

// The label's text in the debug font, centred over the 3D view; its characters beyond Latin-1
// show as they can.
void CInterfazJuego::Dibujar2D(CRenderContext* contexto) {
    if (contexto == nullptr || rotuloVictoria.empty()) {
        return;
    }
    std::string texto;
    for (const char16_t* c = DarTexto(rotuloVictoria.c_str()); *c != u'\0'; c++) {
        texto.push_back(*c < 0x100 ? char(*c) : '?');
    }
    const int32_t x = (rectanguloVista.ancho - int32_t(texto.size()) * kAnchoLetra) / 2;
    contexto->ImprimirTexto(x > 0 ? x : 0, rectanguloVista.alto / 3, kColorRotulo, texto.c_str());
}

int32_t CInterfazJuego::GrabarPasoCamara(const char* fichero, uint32_t tick) {
    return camara ? grabadorCamara.GrabarPaso(fichero, *camara, tick) : 1;
}
