/*
 * Reads a camera script into timed steps and plays them against its own millisecond clock. Cargar
 * empties the sequence, reads the file, and has LeerTexto strip the comments and collect the steps
 * in text order. After that each call of Paso starts at most one due step through Empezar, tells
 * the playlist once none is left, and moves the clock on by kMsPorPaso.
 */
#include "interface/SecuenciaCamara.h"

#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Fichero.h"
#include "base/Texto.h"
#include "interface/ListaReproduccion.h"
#include "world/ICamara.h"
#include "world/IModoJuego.h"

namespace {

constexpr int32_t kMsPorPaso = 66;

// The text's lines cut at their first "/" and joined; the CR of each line end keeps the words of
// neighbouring lines apart.
std::string SinComentarios(const char* texto, size_t longitud) {
    std::string limpio;
    limpio.reserve(longitud);
    bool comentario = false;
    for (size_t i = 0; i < longitud; i++) {
        const char c = texto[i];
        if (c == '\n') {
            comentario = false;
        } else if (c == '/') {
            comentario = true;
        } else if (!comentario && c != '\0') {
            // NUL bytes are left out because the result is read as a C string, which would end at
            // the first one.
            limpio.push_back(c);
        }
    }
    return limpio;
}

// Only the first letter counts, in either case: "ir" and "I" are the same command.
char Clave(const char* palabra) {
    const char c = palabra[0];
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// The next word, cut to the argument buffer; empty at the end of the text.
void SiguientePalabra(const char*& cursor, char* palabra, int tamano) {
    if (!ExtraerPalabra(palabra, tamano, cursor)) {
        palabra[0] = '\0';
    }
}

float SiguienteNumero(const char*& cursor) {
    char palabra[CSecuenciaCamara::kLongArgumento + 1] = "";
    SiguientePalabra(cursor, palabra, sizeof palabra);
    return LeerNumeroCamara(palabra);
}

int32_t SiguienteEntero(const char*& cursor) {
    char palabra[CSecuenciaCamara::kLongArgumento + 1] = "";
    SiguientePalabra(cursor, palabra, sizeof palabra);
    const long valor = std::strtol(palabra, nullptr, 10);
    return valor > INT32_MAX ? INT32_MAX : (valor < INT32_MIN ? INT32_MIN : int32_t(valor));
}


}  // namespace

// The fixed C locale keeps "1.5" readable whatever the user's decimal sign is. A word without a
// number, an empty one included, gives 0, so arguments missing at the end of the text become 0.
float LeerNumeroCamara(const char* palabra) {
    static const locale_t localeC = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const float valor = strtof_l(palabra, nullptr, localeC);
    return std::isfinite(valor) ? valor : 0.0f;
}

int32_t MilisegundosCamara(float segundos) {
    const float ms = segundos * 1000.0f;
    // Converting a float outside the integer's range is undefined, so it is clamped first;
    // 2147483520 is the largest float below 2^31.
    return ms >= 2147483520.0f ? INT32_MAX : (ms <= -2147483520.0f ? INT32_MIN : int32_t(ms));
}

bool LeerFicheroCamara(const char* nombre, int64_t maximo, std::string* datos) {
    CFichero* f = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    if (!f) {
        return false;
    }
    const int64_t tamano = f->DarTamano();
    const bool cabe = tamano >= 0 && tamano <= maximo;
    datos->assign(cabe ? size_t(tamano) : 0, '\0');
    const bool leido = cabe && f->Leer(datos->data(), 1, datos->size()) == datos->size();
    CerrarFichero(f);
    return leido;
}

int32_t CSecuenciaCamara::Cargar(const char* nombre, IModoJuego* nuevoModo) {
    Liberar();
    modo = nuevoModo;
    const char* texto = nombre ? nombre : "";
    // Only the file name is cut at its first ".": a folder may hold one.
    const char* barra = std::strrchr(texto, '\\');
    const char* otraBarra = std::strrchr(texto, '/');
    const char* base = barra && barra > otraBarra ? barra + 1 : (otraBarra ? otraBarra + 1 : texto);
    // For "camaras/v1.2/intro.txt" the cut falls after "intro", which gives
    // "camaras/v1.2/intro.cam".
    const size_t largo = size_t(base - texto) + std::strcspn(base, ".");
    // A name that does not fit is refused, since its truncated form could open another file.
    if (std::snprintf(fichero, sizeof fichero, "%.*s.cam", int(largo), texto) >=
        int(sizeof fichero)) {
        return 1;
    }
    std::string datos;
    if (!LeerFicheroCamara(fichero, kTamMaximo, &datos)) {
        return 1;
    }
    LeerTexto(datos.data(), datos.size());
    cargada = true;
    return 0;
}

// A step is a time followed by a command and its arguments: "2 I 10 20 3" goes to x 10, z 20 from
// second 2, taking 3 s. The command closes the step, so the next one needs a time of its own.
void CSecuenciaCamara::LeerTexto(const char* texto, size_t longitud) {
    const std::string limpio = SinComentarios(texto, longitud);
    const char* cursor = limpio.c_str();
    char palabra[kLongPalabra + 1] = "";
    TPasoCamara paso;
    bool abierto = false;
    while (ExtraerPalabra(palabra, sizeof palabra, cursor)) {
        const char clave = Clave(palabra);
        if (clave == 'E' || clave == 'I' || clave == 'Q') {
            if (!abierto) {
                continue;  // its arguments are read as words of their own
            }
            if (clave == 'E') {
                paso.tipo = PASO_CAMARA_ENGANCHAR;
                paso.idEnte = SiguienteEntero(cursor);
            } else if (clave == 'I') {
                paso.tipo = PASO_CAMARA_IR_A_PUNTO;
                paso.x = SiguienteNumero(cursor);
                paso.z = SiguienteNumero(cursor);
                paso.duracion = SiguienteNumero(cursor);
            } else {
                paso.tipo = PASO_CAMARA_QUIETO;
            }
            pasos.push_back(paso);
            abierto = false;
            continue;
        }
        const float valor = LeerNumeroCamara(palabra);
        // -1 neither opens a step nor alters an open one. Another number before the command
        // replaces the time: "2 5 Q" is one step at 5 s.
        if (valor != -1.0f) {
            if (!abierto) {
                paso = TPasoCamara{};
                abierto = true;
            }
            paso.tiempo = valor;
        }
    }
}

void CSecuenciaCamara::Liberar() {
    pasos.clear();
    indice = 0;
    tiempo = 0;
    cargada = false;
}

void CSecuenciaCamara::Empezar(const TPasoCamara& paso) {
    ICamara* camara = modo ? modo->DarCamara() : nullptr;
    if (!camara) {
        return;
    }
    const TVector2D destino = CrearVector2D(paso.x, paso.z);
    switch (paso.tipo) {
    case PASO_CAMARA_IR_A_PUNTO:
        // The camera takes a distance per step, not a duration: 100 units in 2 s give 100 * 66 /
        // 2000 = 3.3. A duration of 0 would divide by zero, so it means a jump.
        if (paso.duracion != 0.0f) {
            const float distancia = destino.Diferencia(camara->DarPuntoSuelo()).Modulo();
            camara->MoverAPunto(destino, distancia * float(kMsPorPaso) / (paso.duracion * 1000.0f));
        } else {
            camara->MirarPunto(destino, false, true);
            camara->PararMovimiento();
        }
        break;
    case PASO_CAMARA_ENGANCHAR: camara->EngancharATropa(1, paso.idEnte); break;
    case PASO_CAMARA_QUIETO: camara->PararMovimiento(); break;
    default: break;
    }
}

void CSecuenciaCamara::Paso() {
    const int32_t numPasos = int32_t(pasos.size());
    // Steps start in text order, one per call, so two with the same time start on successive
    // calls. The clock moves by 66: a step at 1 s waits past 990 and starts at 1056.
    if (indice < numPasos && tiempo >= MilisegundosCamara(pasos[size_t(indice)].tiempo)) {
        Empezar(pasos[size_t(indice)]);
        indice++;
    }
    // The notice comes in the same call that starts the last step, without waiting for its
    // movement to finish; an empty sequence gives it on the first call.
    if (indice >= numPasos &&
        (numPasos == 0 || MilisegundosCamara(pasos.back().tiempo) <= tiempo) && lista) {
        lista->FinSecuenciaCamara();
    }
    tiempo += kMsPorPaso;
}
