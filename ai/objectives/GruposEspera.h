#pragma once
// The holding groups of a wave objective's reserve: troops that wait for a wave stand in small
// groups that hold their ground where they are. A troop joins the first group within 10 cells of
// it, or starts a new one; a group whose troops all left goes.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/tactics/TacticaMantenerPosicion.h"

class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class IRenderContext;

class CGruposEspera {
public:
    // A live troop joins the first group near it, else a new group holding where it stands,
    // defensive when asked. Nothing for a handle that names no troop.
    void Colocar(CCerebroIA* cerebro, int32_t idTropa, bool defensivo);
    // Every group steps; a finished group without troops goes.
    void Actualizar();
    void Comenzar();
    // Every group lets the troop go; whether one held it.
    bool QuitarTropa(int32_t idTropa);
    // Every group's waiting action turns defensive, or offensive.
    void PonerDefensivo(bool defensivo);
    bool Combatiendo() const;
    // Every group's debug view.
    void DebugDraw(IRenderContext* contexto) const;
    void Vaciar() { grupos.clear(); }

    // A count, then each group's record; loading makes each group anew. 0; 1 without archive or
    // context or for a count beyond the bytes left; else the first error. A failed load keeps
    // no group.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    const std::vector<std::unique_ptr<CTacticaMantenerPosicion>>& DarGrupos() const {
        return grupos;
    }

private:
    std::vector<std::unique_ptr<CTacticaMantenerPosicion>> grupos;
};
