/*
 * Gives the definition readers their common steps: taking a word from the current record, looking
 * it up in a table of names, turning file times into ticks and warning about a bad value. The
 * symbol and flag readers build on the text reader, so a missing word reaches the lookup as an
 * empty name. The include guards share one depth counter.
 */
#include "defs/LecturaDefiniciones.h"

#include <cstdio>
#include <cstring>

#include "base/Mensajes.h"
#include "base/SistemaFicheros.h"
#include "defs/Danyo.h"

namespace {

// Files being read inside one another right now.
int profundidadInclude = 0;

}  // namespace

int32_t SegundosATicks(int32_t segundos) {
    return ProductoEnteros(segundos, kTicksPorSegundo);
}

// At 15 ticks a second, 500 ms gives 7.5 and so 7 ticks; anything up to 66 ms gives 0.
int32_t MilisegundosATicks(int32_t milisegundos) {
    return TruncarAEntero(static_cast<float>(milisegundos) * 0.001f *
                          static_cast<float>(kTicksPorSegundo));
}

void CopiarTexto(char (&destino)[kLongitudTextoDefinicion], const char* origen) {
    std::snprintf(destino, sizeof(destino), "%s", origen ? origen : "");
}

// The text must not be null. The copy comes from Reservar, so its owner releases it with Liberar.
char* DuplicarTexto(const char* texto) {
    const size_t longitud = std::strlen(texto) + 1;
    auto* copia = static_cast<char*>(Reservar(longitud));
    if (copia) {
        std::memcpy(copia, texto, longitud);
    }
    return copia;
}

bool LeerTexto(CLectorDatos* lector, char (&texto)[kLongitudTextoDefinicion]) {
    // Cleared first because an empty text is the only sign that no token was read.
    texto[0] = '\0';
    lector->LeerToken(texto, kLongitudTextoDefinicion, false);
    return texto[0] != '\0';
}

bool LeerNombreInclude(CLectorDatos* lector, char (&fichero)[kLongitudTextoDefinicion]) {
    if (!LeerTexto(lector, fichero)) {
        return false;
    }
    if (EsRutaAbsoluta(fichero)) {
        AvisarDefinicion("*INCLUDE %s: solo se incluyen ficheros bajo la raiz de datos", fichero);
        return false;
    }
    return true;
}

bool LeerSi(CLectorDatos* lector) {
    char texto[kLongitudTextoDefinicion];
    LeerTexto(lector, texto);
    return CompararSinMayusculas(texto, "SI") == 0;
}

// The format needs exactly one %s. A message longer than the buffer is cut.
void AvisarDefinicion(const char* formato, const char* texto) {
    char mensaje[2 * kLongitudTextoDefinicion];
    std::snprintf(mensaje, sizeof(mensaje), formato, texto);
    MostrarMensaje(mensaje, "Error", kMensajeAviso);
}

bool LeerSimbolo(CLectorDatos* lector, const TValorNombre* tabla, int num, const char* aviso,
                 int32_t* valor) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    bool noEncontrado = false;
    *valor = BuscarValorPorNombre(nombre, tabla, num, &noEncontrado);
    if (noEncontrado) {
        AvisarDefinicion(aviso, nombre);
    }
    return !noEncontrado;
}

bool LeerFlag(CLectorDatos* lector, const TValorNombre* tabla, int num, const char* aviso,
              uint32_t* flags) {
    int32_t valor;
    // Leaving here keeps the -1 of an unknown name out of the flags, where it would set all 32
    // bits.
    if (!LeerSimbolo(lector, tabla, num, aviso, &valor)) {
        return false;
    }
    *flags |= static_cast<uint32_t>(valor);
    return true;
}

CGuardaInclude::CGuardaInclude(const char* fichero) {
    permitido = profundidadInclude < kMaxProfundidadInclude;
    if (permitido) {
        profundidadInclude++;
    } else {
        AvisarDefinicion("%s: demasiados *INCLUDE anidados (\xBFse incluye a s\xED mismo?)",
                         fichero);
    }
}

CGuardaInclude::~CGuardaInclude() {
    // A refused guard never raised the counter, so it must not lower it.
    if (permitido) {
        profundidadInclude--;
    }
}
