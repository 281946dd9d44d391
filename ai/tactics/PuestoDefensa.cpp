/*
 * Chooses which defence post most needs troops, empties the per-class troop lists and saves or
 * loads a post. Saving and loading share one path, so the order of the calls is the file format.
 * The first error is carried along and the remaining fields are skipped.
 */
#include "ai/tactics/PuestoDefensa.h"

#include "ai/tactics/TacticaGestionPueblo2.h"
#include "base/Archivo.h"

// Indexed by the class constants, so the order must match theirs. It is one shorter than the
// number of classes because CLASE_OTRAS has no name.
const char* const kNombresClasesTropas[kNumClasesTropas - 1] = {
    "CABALLERIA_NOBOSQUE", "EX_CAMPO_ABIERTO", "BOSQUE_MELEE",
    "BOSQUE_MELEE_BLINDADA", "BOSQUE_DISTANCIA", "MAQUINA_NOBOSORI",
};

namespace {

// The least bytes of a saved distance.
constexpr int64_t kBytesValor = 4;

// Passes an earlier error through without touching the archive, which lets calls be chained with
// no test between them.
int PasarBool(CArchivo* archivo, int resultado, bool* valor) {
    return resultado != 0 ? resultado : archivo->SerializarBool(valor);
}

int PasarFinito(CArchivo* archivo, int resultado, float* valor) {
    return resultado != 0 ? resultado : SerializarFinito(archivo, valor);
}

// The distances: a count, then each float; a load re-creates the array (capacity 32, step 32).
int SerializarValores(CArchivo* archivo, CVectorDinamico<float>* valores) {
    int32_t cuenta = valores->DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    // A loaded count is checked against the bytes left, at 4 per value, before the array is made:
    // 10 values need 40 bytes.
    if (!archivo->Escribiendo() &&
        (!CuentaLegible(archivo, cuenta, kBytesValor) ||
         valores->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        float valor = archivo->Escribiendo() ? (*valores)[i] : 0.0f;
        if (SerializarFinito(archivo, &valor) != 0 ||
            (!archivo->Escribiendo() && valores->Insertar(valor, i) != 0)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

void PrepararTropasPorClase(TTropasPorClase* clases) {
    VaciarTropasPorClase(clases);
}

void VaciarTropasPorClase(TTropasPorClase* clases) {
    // The lists hold plain pointers; emptying them leaves the troops themselves alone.
    for (CLista<CTropa*>& lista : clases->listas) {
        lista.Vaciar();
    }
}

TPuestoDefensa* ElegirPuesto(const CLista<TPuestoDefensa*>& puestos, bool permitirA,
                             bool permitirB, bool permitirC) {
    TPuestoDefensa* elegido = nullptr;
    int64_t mejor = 0;
    for (const auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TPuestoDefensa* puesto = nodo->elemento;
        // A mark rules a post out only when its permission is missing: a post with A and B needs
        // both allowed.
        if (!puesto || (puesto->marcaA && !permitirA) || (puesto->marcaB && !permitirB) ||
            (puesto->marcaC && !permitirC)) {
            continue;
        }
        // Negative while the post is short of power: 30 sent of 100 wanted gives -70, which beats
        // 50 of 60 at -10. Widening to 64 bits first keeps the subtraction from overflowing.
        const int64_t falta =
            static_cast<int64_t>(puesto->potenciaEnviada) - puesto->potenciaDeseada;
        // The first acceptable post is taken whatever its figure, so a post with more than it
        // wants can still be chosen when all are served.
        if (!elegido || falta < mejor) {
            elegido = puesto;
            mejor = falta;
        }
    }
    return elegido;
}

int SerializarPuestoDefensa(TPuestoDefensa* puesto, CArchivo* archivo,
                            CContextoSerializacion* contexto) {
    if (!puesto || !archivo || !contexto) {
        return 1;
    }
    // The saved order differs from the struct's: mark C comes before the area, marks A and B after
    // it. Moving a step would make existing saves load wrongly.
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &puesto->clave);
    resultado = PasarBool(archivo, resultado, &puesto->marcaC);
    if (resultado == 0) {
        resultado = SerializarAreaIA(&puesto->area, archivo, contexto);
    }
    resultado = PasarBool(archivo, resultado, &puesto->marcaA);
    resultado = PasarBool(archivo, resultado, &puesto->marcaB);
    resultado = PasarFinito(archivo, resultado, &puesto->valor);
    for (int32_t* campo :
         {&puesto->porcentaje, &puesto->potenciaEnviada, &puesto->potenciaDeseada}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&puesto->tropas);
    }
    if (resultado == 0) {
        resultado = SerializarValores(archivo, &puesto->valores);
    }
    if (resultado == 0) {
        resultado = CTacticaGestionPueblo2::SerializarTropasEnPosicion(&puesto->tropasEnPunto,
                                                                     archivo, contexto);
    }
    // The closing block step runs only if every field succeeded; otherwise the first error is
    // returned.
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
