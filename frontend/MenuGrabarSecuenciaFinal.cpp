#include "frontend/MenuGrabarSecuenciaFinal.h"

#include "base/Fichero.h"
#include "base/ListadoFicheros.h"

int32_t CMenuGrabarSecuenciaFinal::LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) {
    return DarLectorCabeceras().LeerCabeceraSecuencia(fichero, cabecera);
}

int32_t CMenuGrabarSecuenciaFinal::GrabarSecuencia(const char* ruta) {
    const std::vector<uint8_t>& secuencia = DarConfiguracion()->ultimaSecuencia;
    if (secuencia.empty()) {
        return 1;
    }
    // The first save of a profile finds no folder yet.
    static_cast<void>(CrearDirectorio(DarCarpeta()));
    CFichero fichero;
    if (fichero.Abrir(ruta, FICHERO_ESCRITURA_BINARIA) != 0) {
        return 1;
    }
    const bool escrito = fichero.Escribir(secuencia.data(), 1, secuencia.size()) == secuencia.size() &&
                         fichero.Vaciar() == 0;
    fichero.Cerrar();
    if (!escrito) {
        static_cast<void>(BorrarFichero(ruta));
        return 1;
    }
    Cerrar();
    return 0;
}
