/*
 * Answers colour and race lookups from constant tables and passes one player's statistics entry
 * through an archive. The getters that take an index share one range check, so an odd index still
 * yields a colour. The entry's code serves reading and writing alike, so the order of its calls is
 * the file layout.
 */
#include "app/ColoresJugador.h"

#include "base/Archivo.h"
#include "base/Texto.h"

namespace {

// Has to match the wide table below entry by entry, since callers pick either form by the same
// index.
const char kCodigosTexto[kNumColoresJugador][kLongitudCodigoColor + 1] = {
    "\bf88-", "\b8f8-", "\bfd5-", "\b8cf-", "\bfcf-", "\bff8-", "\bca5-", "\bccc-",
};
const char16_t kCodigosAnchos[kNumColoresJugador][kLongitudCodigoColor + 1] = {
    u"\bf88-", u"\b8f8-", u"\bfd5-", u"\b8cf-", u"\bfcf-", u"\bff8-", u"\bca5-", u"\bccc-",
};
const uint32_t kColores[kNumColoresJugador] = {
    0xffff5030, 0xff1ade00, 0xffffa100, 0xff00c0ff, 0xffff30e0, 0xffe0e000, 0xffb07a26, 0xff909090,
};
const uint32_t kColoresMarcador[kNumColoresJugador] = {
    0xffff5030, 0xff1ade00, 0xffffa100, 0xff00c0ff, 0xffff30e0, 0xffe0e000, 0xffb07a26, 0xff909090,
};
const uint32_t kColoresClaros[kNumColoresJugador] = {
    0xffff9080, 0xff9aff80, 0xffffd050, 0xff80f8ff, 0xffff80ff, 0xffffffa0, 0xffe0a050, 0xffc0c0c0,
};

const TValorNombre kRazas[] = {
    {RAZA_ROMANOS, "Romanos"},
    {RAZA_BARBAROS, "Barbaros"},
    {RAZA_EGIPCIOS, "Egipcios"},
};

// Colour indices come from profiles and game setups: one outside the tables reads the last entry
// instead of memory beyond them.
int IndiceValido(int indice) {
    // Both -1 and 8 become 7.
    return indice >= 0 && indice < kNumColoresJugador ? indice : kNumColoresJugador - 1;
}

// Only reading needs the buffer length; writing takes the text as it stands.
int PasarNombre(TEstadisticaJugador* entrada, CArchivo* archivo) {
    if (archivo->Escribiendo()) {
        return archivo->EscribirTextoAncho(entrada->nombre);
    }
    return archivo->SerializarTextoAncho(entrada->nombre, kLongitudNombreJugador);
}

int PasarValores(TEstadisticaJugador* entrada, CArchivo* archivo) {
    // The order here is the order in the file: seven values of 4 bytes, then two single bytes, 30
    // in all. Moving an entry would make existing data read into the wrong fields.
    int32_t* valores[] = {&entrada->muertes,  &entrada->bajas,       &entrada->entrenadas,
                          &entrada->pueblos,  &entrada->tickFin,     &entrada->experiencia,
                          &entrada->color};
    for (int32_t* valor : valores) {
        if (archivo->SerializarBytes(valor, sizeof(int32_t), 1) != 0) {
            // On a failed read the fields already filled keep their new values.
            return 1;
        }
    }
    if (archivo->SerializarBytes(&entrada->ganador, 1, 1) != 0 ||
        archivo->SerializarBytes(&entrada->local, 1, 1) != 0) {
        return 1;
    }
    return 0;
}

}  // namespace

const char* DarCodigoColorJugadorTexto(int indice) { return kCodigosTexto[IndiceValido(indice)]; }

const char16_t* DarCodigoColorJugador(int indice) { return kCodigosAnchos[IndiceValido(indice)]; }

uint32_t DarColorJugador(int indice) { return kColores[IndiceValido(indice)]; }

uint32_t DarColorJugadorMarcador(int indice) { return kColoresMarcador[IndiceValido(indice)]; }

uint32_t DarColorJugadorClaro(int indice) { return kColoresClaros[IndiceValido(indice)]; }

uint32_t DarColorPropio() { return 0xffffff00; }
uint32_t DarColorAliado() { return 0xff00ff00; }
uint32_t DarColorEnemigo() { return 0xffff00ff; }
uint32_t DarColorNeutral() { return 0xffffffff; }

int DarIndiceRaza(const char* nombre) {
    bool noEncontrado = false;
    int raza = BuscarValorPorNombre(nombre, kRazas, sizeof kRazas / sizeof kRazas[0],
                                    &noEncontrado);
    // The flag decides, so the result does not depend on what the search returns for a miss.
    return noEncontrado ? RAZA_ROMANOS : raza;
}

int SerializarEntradaDiplomacia(TEstadisticaJugador* entrada, CArchivo* archivo,
                                CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // Two block steps come before the name, one after it and one after the values. Each stage runs
    // only while the result is 0, so a failure leaves the archive where it stopped.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0) {
        resultado = PasarNombre(entrada, archivo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0) {
        resultado = PasarValores(entrada, archivo);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
