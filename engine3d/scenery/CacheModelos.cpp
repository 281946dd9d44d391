/*
 * Loads models from disk and shares them by path. CargarModelo upper-cases folder and name, joins
 * them into a key, looks it up in the table and loads on a miss. The table holds plain pointers
 * for lookup, while the vector owns the models, including those kept out of the table. Init must
 * come first, since it supplies the services each load uses.
 */
#include "engine3d/scenery/CacheModelos.h"

#include <cstdio>

#include "engine3d/models/Modelo.h"

namespace {

constexpr int kCubetasModelos = 100;

// Upper case of the ASCII letters only, as the C locale does; false when the text does not fit.
bool Mayusculas(const char* texto, char (&salida)[kTamRutaModelo]) {
    size_t i = 0;
    for (; texto[i] != '\0'; i++) {
        // Keeps one place for the terminator, so the longest text accepted is kTamRutaModelo - 1
        // characters.
        if (i + 1 >= sizeof(salida)) {
            return false;
        }
        const char c = texto[i];
        salida[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    salida[i] = '\0';
    return true;
}

}  // namespace

CCacheModelos::CCacheModelos() = default;

CCacheModelos::~CCacheModelos() { End(); }

int32_t CCacheModelos::Init(const TServiciosCargaModelo& nuevos) {
    // A second Init frees the earlier models, so pointers handed out before it are no longer
    // valid.
    End();
    servicios = nuevos;
    return tabla.Init(kCubetasModelos);
}

void CCacheModelos::End() {
    // The table goes first because its pointers lead to the models the vector is about to destroy.
    tabla.Liberar();
    modelos.clear();
}

std::unique_ptr<CModelo> CCacheModelos::Cargar(const char* carpeta, const char* nombre,
                                               int32_t opciones, int32_t* resultado) const {
    // The engine option applies to each load, whatever options the caller asked for.
    if ((servicios.flagsMotor & kMotorModelosSM) != 0) {
        opciones |= kCargaPrimeroSM;
    }
    auto modelo = std::make_unique<CModelo>();
    *resultado = CargarModeloPBA(modelo.get(), carpeta, nombre, servicios.texturas,
                                 servicios.renderDevice, servicios.directDraw, servicios.fuego,
                                 opciones);
    return modelo;
}

int32_t CCacheModelos::CargarModelo(const char* carpeta, const char* nombre, CModelo** salida,
                                    int32_t opciones) {
    if (salida) {
        *salida = nullptr;
    }
    char carpetaMayus[kTamRutaModelo];
    char nombreMayus[kTamRutaModelo];
    char clave[kTamRutaModelo];
    // Names too long for the buffers are refused rather than cut, so two never meet by chance.
    if (!carpeta || !nombre || !Mayusculas(carpeta, carpetaMayus) ||
        !Mayusculas(nombre, nombreMayus)) {
        return 1;
    }
    // Folder "modelos" and name "Casa" give the key "MODELOS\CASA.pba". snprintf returns the
    // length it needed, so a result as large as the buffer means the key was cut.
    const int escritos =
        std::snprintf(clave, sizeof(clave), "%s\\%s.pba", carpetaMayus, nombreMayus);
    if (escritos < 0 || escritos >= int(sizeof(clave))) {
        return 1;
    }
    CModelo* encontrado = nullptr;
    if (tabla.Buscar(clave, &encontrado) == 0) {
        if (salida) {
            *salida = encontrado;
        }
        return 0;
    }
    int32_t resultado = 0;
    std::unique_ptr<CModelo> modelo = Cargar(carpetaMayus, nombreMayus, opciones, &resultado);
    // With no out pointer the unique_ptr destroys the model on return, and the cache stays as it
    // was.
    if (resultado != 0 || !salida) {
        return resultado;
    }
    if ((opciones & kCargaObjetosFijos) == 0 || !modelo->TieneObjetosFijos()) {
        // Only fails when out of memory: the model is then simply not shared.
        (void)tabla.Insertar(clave, modelo.get());
    }
    *salida = modelo.get();
    // Moving the unique_ptr leaves the model at the same address, so the pointers in the table and
    // in *salida stay good.
    modelos.push_back(std::move(modelo));
    return 0;
}
