/*
 * Keeps a brain's tick count and initialised mark through restarts, raw debug dumps and saved
 * games. Both loading paths restore the count and set the mark, so a loaded brain needs no Init,
 * which would reset its ticks to 0.
 */
#include "combat/Cerebro.h"

#include "base/Archivo.h"
#include "base/Fichero.h"

int CCerebro::Init() {
    End();
    bInicializado = true;
    nTicks = 0;
    return 0;
}

bool CCerebro::End() {
    const bool estaba = bInicializado;
    bInicializado = false;
    return estaba;
}

int CCerebro::GuardarFichero(CFichero* fichero) {
    if (!fichero) {
        return 1;
    }
    return fichero->EscribirEntero(nTicks);
}

int CCerebro::CargarFichero(CFichero* fichero) {
    if (!fichero) {
        return 1;
    }
    nTicks = fichero->LeerEntero();
    bInicializado = true;
    return 0;
}

int CCerebro::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0) {
        return resultado;
    }
    resultado = archivo->SerializarEntero32(&nTicks);
    if (resultado != 0) {
        return resultado;
    }
    // Reached only after the count was read without error; saving leaves the mark as it was.
    if (!archivo->Escribiendo()) {
        bInicializado = true;
    }
    return SaltarBloqueArchivo(archivo);
}
