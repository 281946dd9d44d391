/*
 * Reads a list of names and durations and steps through it in a loop, starting entries through the
 * reproducir callback. Two indices drive it: when actual and siguiente differ, the next Paso
 * starts siguiente; when equal, that entry is running. It ends by elapsed time in Paso or, with
 * duracion 0, by FinSecuenciaCamara.
 */
#include "interface/ListaReproduccion.h"

#include <climits>
#include <cstring>

#include "base/Texto.h"
#include "interface/SecuenciaCamara.h"

namespace {

constexpr int32_t kMsPorPaso = 66;

}  // namespace

int32_t CListaReproduccion::Cargar(const char* nombre, IModoJuego* /*modo*/) {
    Liberar();
    fichero = nombre ? nombre : "";
    std::string datos;
    if (!LeerFicheroCamara(fichero.c_str(), kTamMaximo, &datos)) {
        return 1;
    }
    LeerTexto(datos.data(), datos.size());
    cargada = true;
    return 0;
}

void CListaReproduccion::LeerTexto(const char* texto, size_t longitud) {
    size_t inicio = 0;
    while (inicio < longitud) {
        const void* fin = std::memchr(texto + inicio, '\n', longitud - inicio);
        const size_t final = fin ? size_t(static_cast<const char*>(fin) - texto) : longitud;
        const std::string linea(texto + inicio, final - inicio);
        std::string limpia(linea.size() + 1, '\0');
        LimpiarTexto(limpia.data(), linea.c_str(), true);
        const char* cursor = limpia.c_str();
        char palabra[CSecuenciaCamara::kLongPalabra + 1] = "";
        if (ExtraerPalabra(palabra, sizeof palabra, cursor) && palabra[0]) {
            TEntradaLista entrada;
            entrada.nombre = palabra;
            char numero[CSecuenciaCamara::kLongPalabra + 1] = "";
            entrada.duracion =
                ExtraerPalabra(numero, sizeof numero, cursor) ? LeerNumeroCamara(numero) : 0.0f;
            entradas.push_back(entrada);
        }
        inicio = final + 1;
    }
}

void CListaReproduccion::Liberar() {
    entradas.clear();
    fichero.clear();
    cargada = false;
    // With actual -1 and siguiente 0, the first Paso after a load starts entry 0.
    actual = -1;
    siguiente = transcurrido = duracion = 0;
}

void CListaReproduccion::Paso() {
    if (entradas.empty()) {
        return;  // nothing to play
    }
    // For duracion 200 the count goes 66, 132, 198, 264 over four steps, and the fifth moves on
    // and starts the next entry in the same call.
    if (actual == siguiente && duracion > 0 && transcurrido >= duracion) {
        Siguiente();
    }
    if (siguiente != actual) {
        actual = siguiente;
        if (reproducir) {
            reproducir(entradas[size_t(actual)].nombre.c_str());
        }
        duracion = MilisegundosCamara(entradas[size_t(actual)].duracion);
        transcurrido = kMsPorPaso;
    } else if (transcurrido <= INT32_MAX - kMsPorPaso) {
        // An entry without a duration has no time limit, so the count stops before it would
        // overflow.
        transcurrido += kMsPorPaso;
    }
}

void CListaReproduccion::FinSecuenciaCamara() {
    // Once Siguiente has run the indices differ, so a repeated end signal before the next Paso
    // skips nothing.
    if (!entradas.empty() && actual >= 0 && actual == siguiente && duracion == 0) {
        Siguiente();
    }
}

// Round the list; a list of one entry plays it again.
void CListaReproduccion::Siguiente() {
    siguiente = siguiente + 1 >= int32_t(entradas.size()) ? 0 : siguiente + 1;
    // Paso starts an entry only when the indices differ, so -1 forces the restart.
    if (siguiente == actual) {
        actual = -1;
    }
}
