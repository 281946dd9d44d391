#include "ai/objectives/TacticaPorTipo.h"

#include "ai/tactics/Tactica.h"
#include "base/Archivo.h"

int SerializarTacticaPorTipo(CArchivo* archivo, CContextoSerializacion* contexto,
                             std::unique_ptr<CTactica>* tactica) {
    bool presente = *tactica != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!presente) {
        tactica->reset();
        return 0;
    }
    int32_t tipo = archivo->Escribiendo() ? (*tactica)->GetTipo() : 0;
    if (archivo->SerializarEntero32(&tipo) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        return (*tactica)->Serialize(archivo, contexto);
    }
    std::unique_ptr<CTactica> nueva(CrearTacticaPorTipo(tipo));
    const int resultado = nueva ? nueva->Serialize(archivo, contexto) : 1;
    *tactica = resultado == 0 ? std::move(nueva) : nullptr;
    return resultado;
}
