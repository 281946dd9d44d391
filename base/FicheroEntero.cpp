/*
 * Loads a whole file into a byte vector with one read sized by DarTamano; a failed measure or a
 * short read leaves the vector empty.
 */
#include "base/FicheroEntero.h"

#include "base/Fichero.h"

int LeerFicheroEntero(const char* nombre, std::vector<uint8_t>* datos) {
    datos->clear();
    const int resultado = LeerConFichero(nombre, [datos](CFichero* fichero) {
        const int64_t tamano = fichero->DarTamano();
        if (tamano < 0) {
            return 1;
        }
        datos->resize(size_t(tamano));
        return fichero->Leer(datos->data(), 1, datos->size()) == datos->size() ? 0 : 1;
    });
    if (resultado != 0) {
        datos->clear();
    }
    return resultado;
}
