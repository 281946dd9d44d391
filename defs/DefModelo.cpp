#include "defs/DefModelo.h"

#include <cstring>

#include "base/Texto.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"

namespace {

enum : int32_t {
    PC_NOMBRE = 1,
    PC_ANIMACION,
    PC_OBJETO,
    PC_MODELO,
};

const TPalabraClave kClavesFichero[] = {
    {PC_MODELO, "*MODELO"},
};

const TPalabraClave kClaves[] = {
    {PC_NOMBRE, "*NOMBRE"},
    {PC_ANIMACION, "*ANIMACION"},
    {PC_OBJETO, "*OBJETO"},
};

// Reads a name into a model name field. False, with the warning, when there is none or it is
// longer than the model file holds.
bool LeerNombreModelo(CLectorDatos* lector, char (&nombre)[kLongitudNombreModelo]) {
    char texto[kLongitudTextoDefinicion];
    LeerTexto(lector, texto);
    if (texto[0] == '\0') {
        AvisarDefinicion("Modelos: entrada sin nombre en %s", lector->DarNombreFichero());
        return false;
    }
    if (std::strlen(texto) >= sizeof nombre) {
        AvisarDefinicion("Modelos: nombre %s demasiado largo", texto);
        return false;
    }
    std::memcpy(nombre, texto, std::strlen(texto) + 1);
    return true;
}

// Reads a name and a number in 0..maximo; the entry is appended to the vector when both are good,
// else reported and left out. 0, or 1 when out of memory.
template <class T>
int LeerEntrada(CLectorDatos* lector, CVectorDinamico<T>* vector, int32_t T::*valor,
                int32_t maximo, const char* aviso) {
    T entrada;
    if (!LeerNombreModelo(lector, entrada.nombre)) {
        return 0;
    }
    int numero = -1;
    if (!lector->LeerEntero(&numero, -1) || numero < 0 || numero > maximo) {
        AvisarDefinicion(aviso, entrada.nombre);
        return 0;
    }
    entrada.*valor = numero;
    return vector->Insertar(entrada, -1);
}

// Lengths beyond this are no animation a model holds and would overflow the frame arithmetic.
constexpr int32_t kMaxDuracionAnimacion = 1 << 24;

int LeerFicheroModelos(int32_t id, CLectorDatos* lector) {
    return id == PC_MODELO ? LeerDefModelo(lector) : 0;
}

}  // namespace

int TDefModelo::Leer(CLectorDatos* lector) {
    if (animaciones.Init(0, kPasoVectorDinamico) != 0 || objetos.Init(0, kPasoVectorDinamico) != 0) {
        return 1;
    }
    bool conNombre = false;
    const int estado = LeerBloque(lector, kClaves, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_NOMBRE: conNombre = LeerNombreModelo(bloque, nombre); return 0;
        case PC_ANIMACION:
            return LeerEntrada(bloque, &animaciones, &TAnimacionDefModelo::duracion,
                               kMaxDuracionAnimacion, "Modelos: animacion %s sin duracion valida");
        case PC_OBJETO:
            return LeerEntrada(bloque, &objetos, &TObjetoDefModelo::texturas,
                               kMaxTexturasObjetoModelo, "Modelos: objeto %s sin texturas validas");
        default: return 0;
        }
    });
    if (estado == 0 && !conNombre) {
        AvisarDefinicion("Modelos: %s sin nombre valido", "*MODELO");
        return 1;
    }
    return estado;
}

int TDefModelo::DarIndiceAnimacion(const char* animacion) const {
    if (!animacion) {
        return -1;
    }
    for (int i = 0; i < animaciones.DarNumElementos(); i++) {
        if (std::strcmp(animaciones[i].nombre, animacion) == 0) {
            return i;
        }
    }
    return -1;
}

int32_t TDefModelo::DarNumFrames(int indice) const {
    return indice >= 0 && indice < animaciones.DarNumElementos() ? animaciones[indice].duracion : 0;
}

int TDefModelo::DarIndiceObjeto(const char* objeto) const {
    for (int i = 0; objeto && i < objetos.DarNumElementos(); i++) {
        if (std::strcmp(objetos[i].nombre, objeto) == 0) {
            return i;
        }
    }
    return 0;
}

int32_t TDefModelo::DarNumTexturas(int objeto) const {
    return objeto >= 0 && objeto < objetos.DarNumElementos() ? objetos[objeto].texturas : 0;
}

int LeerDefModelo(CLectorDatos* lector) {
    return LeerDefinicionEnLista(lector, DarListaDefModelos(), LiberarDefModelo);
}

void CargarDefModelos(const char* fichero) {
    // Each bad record has been reported and left out; a missing file is an empty catalogue.
    (void)LeerFicheroDatos(fichero, kClavesFichero, false, LeerFicheroModelos);
}

void LiberarDefModelo(TDefModelo* modelo) {
    DestruirDefinicion(modelo);
}
