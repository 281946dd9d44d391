/*
 * Keeps tutorial steps as text keys plus the texts found for them, tracks the current and furthest
 * step, and saves or loads the whole record. AnyadirPaso stores the keys and resolves them at
 * once; Relocalizar resolves them again from the stored keys. Loading fills local values first and
 * moves them into the object at the end, so an error on the way leaves the old state.
 */
#include "interface/DatosTutorial.h"

#include <algorithm>
#include <cstring>

#include "base/Archivo.h"
#include "base/TablaTextos.h"

namespace {

// The smallest saved step: the presence byte.
constexpr int64_t kBytesMinimosPaso = 1;

// A null key becomes an empty one. strncpy adds no terminator when it fills the room, so the last
// byte is set by hand and a key keeps at most 254 characters.
void CopiarClave(char* destino, const char* clave) {
    std::strncpy(destino, clave != nullptr ? clave : "", kTamClaveTutorial - 1);
    destino[kTamClaveTutorial - 1] = '\0';
}

// The key's text cut to the room; a key the tables lack stands for itself, widened.
template <int kTam>
void TextoDeClave(char16_t (&destino)[kTam], const char* clave) {
    const char16_t* texto = DarTexto(clave);
    int i = 0;
    if (texto != nullptr && *texto != u'\0') {
        for (; i < kTam - 1 && texto[i] != u'\0'; i++) destino[i] = texto[i];
    } else {
        for (; i < kTam - 1 && clave[i] != '\0'; i++) {
            // Going through unsigned char keeps high bytes positive: 0xF1 becomes 0x00F1, where a
            // signed char would give 0xFFF1.
            destino[i] = char16_t(static_cast<unsigned char>(clave[i]));
        }
    }
    destino[i] = u'\0';
}

}  // namespace

void TPasoTutorial::Localizar() {
    TextoDeClave(titulo, claveTitulo);
    TextoDeClave(texto, claveTexto);
}

int TPasoTutorial::Serializar(CArchivo* archivo) {
    // Texts come before keys, and this order is the saved format. Later fields are still tried
    // after an error; the OR keeps the result non-zero.
    int resultado = archivo->SerializarTextoAncho(titulo, kTamTituloTutorial);
    resultado |= archivo->SerializarTextoAncho(texto, kTamTextoTutorial);
    resultado |= archivo->SerializarTexto(claveTitulo, kTamClaveTutorial);
    resultado |= archivo->SerializarTexto(claveTexto, kTamClaveTutorial);
    return resultado;
}

void TDatosTutorial::Init() {
    End();
    handleSaltar = handleSiguiente = -1;
    pasoActual = pasoMaximo = 0;
    minimizado = false;
    iniciado = true;
}

void TDatosTutorial::End() {
    pasos.clear();
    iniciado = false;
}

void TDatosTutorial::PonerHandles(int32_t saltar, int32_t siguiente) {
    handleSaltar = saltar;
    handleSiguiente = siguiente;
}

int32_t TDatosTutorial::AnyadirPaso(const char* claveTexto, const char* claveTitulo) {
    auto paso = std::make_unique<TPasoTutorial>();
    CopiarClave(paso->claveTitulo, claveTitulo);
    CopiarClave(paso->claveTexto, claveTexto);
    paso->Localizar();
    pasos.push_back(std::move(paso));
    // The count is returned, so the new step's index is one less.
    return DarNumPasos();
}

void TDatosTutorial::IrAPaso(int32_t paso, bool seleccionar) {
    if (pasos.empty()) return;
    // The empty case must leave first, as clamp needs a lower bound no higher than the upper. With
    // 4 steps, a request for 9 becomes 3; going back to 1 then leaves pasoMaximo at 3.
    paso = std::clamp(paso, 0, DarNumPasos() - 1);
    pasoMaximo = std::max(pasoMaximo, paso);
    if (seleccionar) pasoActual = paso;
}

void TDatosTutorial::Relocalizar() {
    for (const auto& paso : pasos) paso->Localizar();
}

const TPasoTutorial* TDatosTutorial::DarPaso(int32_t paso) const {
    return paso >= 0 && paso < DarNumPasos() ? pasos[size_t(paso)].get() : nullptr;
}

// A step the file marks absent is left out.
int TDatosTutorial::Serializar(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
    if (archivo == nullptr) return 1;
    // The same calls write or read these copies, depending on the archive's direction.
    int32_t actual = pasoActual;
    int32_t maximo = pasoMaximo;
    bool mini = minimizado;
    int32_t saltar = handleSaltar;
    int32_t siguiente = handleSiguiente;
    int32_t cuenta = DarNumPasos();
    int resultado = archivo->SerializarEntero32(&actual);
    resultado |= archivo->SerializarEntero32(&maximo);
    resultado |= archivo->SerializarBool(&mini);
    resultado |= archivo->SerializarEntero32(&saltar);
    resultado |= archivo->SerializarEntero32(&siguiente);
    resultado |= archivo->SerializarEntero32(&cuenta);
    if (resultado != 0) return resultado;
    if (archivo->Escribiendo()) {
        for (const auto& paso : pasos) {
            bool presente = true;
            resultado = archivo->SerializarBool(&presente);
            if (resultado == 0) resultado = paso->Serializar(archivo);
            if (resultado != 0) return resultado;
        }
        return 0;
    }
    // Each step takes at least one byte, so with 50 bytes left a count of 51 is refused before the
    // loop starts.
    if (cuenta < 0 || cuenta > archivo->DarBytesRestantes() / kBytesMinimosPaso) return 1;
    std::vector<std::unique_ptr<TPasoTutorial>> leidos;
    for (int32_t i = 0; i < cuenta; i++) {
        bool presente = false;
        if (const int error = archivo->SerializarBool(&presente); error != 0) return error;
        if (!presente) continue;
        auto paso = std::make_unique<TPasoTutorial>();
        if (const int error = paso->Serializar(archivo); error != 0) return error;
        leidos.push_back(std::move(paso));
    }
    // Nothing can fail from here on, so the steps and their positions change together.
    pasos = std::move(leidos);
    pasoActual = actual;
    pasoMaximo = maximo;
    minimizado = mini;
    handleSaltar = saltar;
    handleSiguiente = siguiente;
    iniciado = true;
    return 0;
}
