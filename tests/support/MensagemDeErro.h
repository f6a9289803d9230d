// A mensagem da exceção que uma ação lança, para comparar com os textos do sistema.
#pragma once

#include <QString>

#include <exception>
#include <functional>

/// Executa a ação e devolve a mensagem (what() em UTF-8) da exceção lançada, ou
/// "(nenhuma exceção)" quando nada é lançado.
inline QString MensagemDeErro(const std::function<void()>& Acao)
{
    try {
        Acao();
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    }
    return QStringLiteral("(nenhuma exceção)");
}
