// Guarda dos slots: nenhuma exceção sai de um tratador de evento da interface.
#pragma once

#include <QObject>

#include <functional>

/// Roda o corpo de um slot; uma exceção (std::exception) que escape dele é mostrada na caixa de
/// erro padrão da aplicação, com a mensagem da exceção. Outras exceções seguem adiante.
void ExecutarProtegido(const std::function<void()>& Corpo);

/// Mostra a caixa de erro padrão com o texto dado (título: o nome da aplicação).
void MostrarErroPadrao(const QString& Mensagem);

/// connect() de um sinal a um slot sem parâmetros, pelo ponteiro de membro, com o slot rodando
/// dentro de ExecutarProtegido. Slots virtuais chamam a versão mais derivada.
template <typename TEmissor, typename TSinal, typename TReceptor, typename TClasse>
QMetaObject::Connection LigarProtegido(const TEmissor* Emissor, TSinal Sinal, TReceptor* Receptor,
                                       void (TClasse::*Slot)())
{
    TClasse* Alvo = Receptor;
    return QObject::connect(Emissor, Sinal, Receptor,
                            [Alvo, Slot] { ExecutarProtegido([Alvo, Slot] { (Alvo->*Slot)(); }); });
}
