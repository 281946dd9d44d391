/*
 * Supplies the file browser with the reading of sequence headers and with a save that writes the
 * recorded orders held by the settings.
 */
#include "frontend/MenuGrabarSecuenciaFinal.h"

#include <climits>

#include "base/ListadoFicheros.h"

int32_t CMenuGrabarSecuenciaFinal::LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) {
    return DarLectorCabeceras().LeerCabeceraSecuencia(fichero, cabecera);
}

int32_t CMenuGrabarSecuenciaFinal::GrabarSecuencia(const char* ruta) {
    const std::vector<uint8_t>& secuencia = DarConfiguracion()->SecuenciaGrabada;
    // The writer takes a 32-bit signed size, so a larger recording is refused rather than
    // converted to a wrong length.
    if (secuencia.empty() || secuencia.size() > size_t(INT32_MAX)) {
        return 1;
    }
    // The first save of a profile finds no folder yet.
    static_cast<void>(CrearDirectorio(DarCarpeta()));
    if (CGrabadorReproductor::EscribirSecuencia(ruta, secuencia.data(),
                                                int32_t(secuencia.size())) != 0) {
        return 1;
    }
    // Reached only after a successful write; a failure returns 1 without closing the menu.
    Cerrar();
    return 0;
}
