#include "interface/InterfazJuego.h"

namespace {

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
    camara = nullptr;
    gestorRed = nullptr;
    civilizacion = nullptr;
    disenyo.clear();
    lineasChat.clear();
    avisos.clear();
    ordenesVigiladas.clear();
}

int32_t CInterfazJuego::CargarDisenyo(const char* fichero) {
    disenyo = fichero != nullptr ? fichero : "";
    return 0;
}

void CInterfazJuego::NotificarOrden(int32_t codigo, const TEnteVigilado* /*entes*/,
                                    int32_t /*numero*/, const char* /*nombre*/) {
    ordenesVigiladas.push_back(codigo);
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
