/*
 * Shows message boxes and looks up string resources. Each box goes through MostrarMensaje, which
 * picks buttons and icon by kind, converts the texts to UTF-8, hands the box to the installed
 * desktop and turns the reply into a number. The resource variants first copy their texts into
 * local buffers from the table set by RegistrarTextosRecurso.
 */
#include "base/Mensajes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Escritorio.h"
#include "base/Texto.h"

namespace {

// Buffer size of texts loaded from the string resources.
constexpr int kTamTextoRecurso = 256;
// The longest system error text shown.
constexpr size_t kTamErrorSistema = 512;

// The table is borrowed, not copied. Both variables change together, so a null table goes with a
// count of 0.
const TValorNombre* g_recursos = nullptr;
int g_numRecursos = 0;

// Text and title stay empty here; MostrarMensaje fills them in.
TCajaMensaje CajaDeTipo(int tipo) {
    switch (tipo) {
        case kMensajeError:
            return {{}, {}, TBotonesCaja::Aceptar, TIconoCaja::Error};
        case kMensajePregunta:
            return {{}, {}, TBotonesCaja::SiNo, TIconoCaja::Pregunta};
        case kMensajePreguntaCancelar:
            return {{}, {}, TBotonesCaja::SiNoCancelar, TIconoCaja::Pregunta};
        case kMensajeErrorPregunta:
            return {{}, {}, TBotonesCaja::SiNo, TIconoCaja::Error};
        default:
            return {{}, {}, TBotonesCaja::Aceptar, TIconoCaja::Aviso};
    }
}

// A box nobody saw takes its first button, OK or Yes, as every kind's first is.
int RespuestaDe(TRespuestaCaja respuesta) {
    switch (respuesta) {
        case TRespuestaCaja::Cancelar:
            return kRespuestaCancelar;
        case TRespuestaCaja::No:
            return kRespuestaNo;
        default:
            return kRespuestaSi;
    }
}

}  // namespace

void RegistrarTextosRecurso(const TValorNombre* tabla, int cuenta) {
    g_recursos = tabla;
    g_numRecursos = tabla ? cuenta : 0;
}

int MostrarMensaje(const char* texto, const char* titulo, int tipo, bool* vista) {
    // Cleared first, so the early return below also reports a box that was not seen.
    if (vista) *vista = false;
    if (!texto || !titulo) {
        Pitido();
        // Missing texts answer No, while a box that could not be shown answers Yes.
        return kRespuestaNo;
    }
    TCajaMensaje caja = CajaDeTipo(tipo);
    caja.texto = AUtf8(texto);
    caja.titulo = AUtf8(titulo);
    const TRespuestaCaja respuesta = DarEscritorio().MostrarCaja(caja);
    if (vista) *vista = respuesta != TRespuestaCaja::SinMostrar;
    return RespuestaDe(respuesta);
}

int MostrarMensajeRecurso(uint32_t idTexto, const char* titulo, int tipo) {
    char texto[kTamTextoRecurso];
    // The buffer is never null, so an unknown id shows a box with an empty text instead of
    // beeping. Texts are cut to 255 characters.
    return MostrarMensaje(CargarTextoRecurso(idTexto, texto, kTamTextoRecurso), titulo, tipo);
}

int MostrarMensajeRecurso(const char* texto, uint32_t idTitulo, int tipo) {
    char titulo[kTamTextoRecurso];
    return MostrarMensaje(texto, CargarTextoRecurso(idTitulo, titulo, kTamTextoRecurso), tipo);
}

int MostrarMensajeRecurso(uint32_t idTexto, uint32_t idTitulo, int tipo) {
    char titulo[kTamTextoRecurso];
    CargarTextoRecurso(idTitulo, titulo, kTamTextoRecurso);
    return MostrarMensajeRecurso(idTexto, titulo, tipo);
}

void MostrarErrorSistema(const char* titulo) {
    // Read before anything else, since later library calls may change errno.
    const int error = errno;
    char buffer[kTamErrorSistema];
    // The GNU strerror_r gives either its own static text or the buffer.
    std::string texto = strerror_r(error, buffer, sizeof buffer);
    // The static text is not bound by the buffer size, so it is cut to 511 characters here.
    if (texto.size() >= kTamErrorSistema) texto.resize(kTamErrorSistema - 1);
    MostrarMensaje(texto.c_str(), titulo ? titulo : "Error", kMensajeAviso);
}

char* CargarTextoRecurso(uint32_t id, char* buffer, int tamano) {
    if (!buffer || tamano <= 0) return buffer;
    const char* texto = BuscarNombrePorValor(static_cast<int>(id), g_recursos, g_numRecursos,
                                             nullptr);
    // The text is an argument, not the format, so percent signs in it are copied as they stand.
    std::snprintf(buffer, static_cast<size_t>(tamano), "%s", texto ? texto : "");
    return buffer;
}

void Pitido() { DarEscritorio().Pitar(); }
