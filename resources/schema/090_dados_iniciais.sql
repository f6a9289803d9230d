-- Dados iniciais do banco de dados Orvi: o nível do esquema, as bandeiras de cartão, as
-- tabelas de situação tributária e os CFOP mais usados. Nenhuma empresa e nenhum usuário:
-- o sistema pede o cadastro da empresa na primeira execução.

INSERT INTO CONFIG_VERSAO (VERSAO_BANCO, VERSAO_SISTEMA, DATA_VERSAO_SISTEMA, DATA_VERSAO_BANCO, OBSERVACOES, ATIVO)
VALUES ('001', '5.0.0', CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'Configuração inicial do sistema', 'SIM');

-- Bandeiras de cartão: IDDIDU é a posição da bandeira na lista da NF-e (tBand 01 a 27 e 99)
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Visa', 0);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('MasterCard', 1);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('AmericanExpress', 2);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Sorocred', 3);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Diners Club', 4);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Elo', 5);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Hipercard', 6);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Aura', 7);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Cabal', 8);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Alelo', 9);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('BanesCard', 10);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('CalCard', 11);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Credz', 12);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Discover', 13);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('GoodCard', 14);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('GreenCard', 15);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Hiper', 16);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('JcB', 17);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Mais', 18);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('MaxVan', 19);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Policard', 20);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('RedeCompras', 21);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Sodexo', 22);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('ValeCard', 23);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Verocheque', 24);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('VR', 25);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Ticket', 26);
INSERT INTO CAD_BANDEIRACARTAO (BANDEIRA, IDDIDU) VALUES ('Outros', 27);

-- Origem da mercadoria
INSERT INTO CAD_CST_ORIGEM (ID, NOME) VALUES (0, 'Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8');
INSERT INTO CAD_CST_ORIGEM (ID, NOME) VALUES (1, 'Estrangeira - Importação direta, exceto a indicada no código 6');
INSERT INTO CAD_CST_ORIGEM (ID, NOME) VALUES (2, 'Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7');
INSERT INTO CAD_CST_ORIGEM (ID, NOME) VALUES (3, 'Nacional, mercadoria ou bem com conteúdo de importação superior a 40% e inferior ou igual a 70%');
INSERT INTO CAD_CST_ORIGEM (ID, NOME) VALUES (4, 'Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos');
INSERT INTO CAD_CST_ORIGEM (ID, NOME) VALUES (5, 'Nacional, mercadoria ou bem com conteúdo de importação inferior ou igual a 40%');
INSERT INTO CAD_CST_ORIGEM (ID, NOME) VALUES (6, 'Estrangeira - Importação direta, sem similar nacional, constante em lista da CAMEX');
INSERT INTO CAD_CST_ORIGEM (ID, NOME) VALUES (7, 'Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista da CAMEX');
INSERT INTO CAD_CST_ORIGEM (ID, NOME) VALUES (8, 'Nacional, mercadoria ou bem com conteúdo de importação superior a 70%');

-- Situação tributária do ICMS (regime normal)
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (0, 'TRIBUTAÇÃO NORMAL DO ICMS');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (2, 'TRIBUTAÇÃO MONOFÁSICA PRÓPRIA SOBRE COMBUSTÍVEIS');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (10, 'TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (15, 'TRIBUTAÇÃO MONOFÁSICA PRÓPRIA E COM RESPONSABILIDADE PELA RETENÇÃO SOBRE COMBUSTÍVEIS');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (20, 'TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (30, 'TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (40, 'ICMS ISENÇÃO');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (41, 'ICMS NÃO TRIBUTADO');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (50, 'ICMS SUSPENSÃO');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (51, 'ICMS DIFERIDO');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (53, 'TRIBUTAÇÃO MONOFÁSICA SOBRE COMBUSTÍVEIS COM RECOLHIMENTO DIFERIDO');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (60, 'ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (61, 'TRIBUTAÇÃO MONOFÁSICA SOBRE COMBUSTÍVEIS COBRADA ANTERIORMENTE');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (70, 'TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA');
INSERT INTO CAD_CST_ICMS (ID, NOME) VALUES (90, 'ICMS OUTROS');

-- Situação tributária do ICMS no Simples Nacional (CSOSN)
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (101, 'Tributada pelo Simples Nacional com permissão de crédito');
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (102, 'Tributada pelo Simples Nacional sem permissão de crédito');
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (103, 'Isenção do ICMS no Simples Nacional para faixa de receita bruta');
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (201, 'Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição tributária');
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (202, 'Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição tributária');
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (203, 'Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por substituição tributária');
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (300, 'Imune');
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (400, 'Não tributada pelo Simples Nacional');
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (500, 'ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação');
INSERT INTO CAD_CSOSN_ICMS (ID, NOME) VALUES (900, 'Outros');

-- Situação tributária do IPI
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (0, 'Entrada com recuperação de crédito');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (1, 'Entrada tributada com alíquota zero');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (2, 'Entrada isenta');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (3, 'Entrada não tributada');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (4, 'Entrada imune');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (5, 'Entrada com suspensão');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (49, 'Outras entradas');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (50, 'Saída tributada');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (51, 'Saída tributada com alíquota zero');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (52, 'Saída isenta');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (53, 'Saída não tributada');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (54, 'Saída imune');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (55, 'Saída com suspensão');
INSERT INTO CAD_CST_IPI (ID, NOME) VALUES (99, 'Outras saídas');

-- Situação tributária do PIS
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (1, 'Operação tributável com alíquota básica');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (2, 'Operação tributável com alíquota diferenciada');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (3, 'Operação tributável com alíquota por unidade de medida de produto');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (4, 'Operação tributável monofásica - revenda a alíquota zero');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (5, 'Operação tributável por substituição tributária');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (6, 'Operação tributável a alíquota zero');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (7, 'Operação isenta da contribuição');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (8, 'Operação sem incidência da contribuição');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (9, 'Operação com suspensão da contribuição');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (49, 'Outras operações de saída');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (50, 'Operação com direito a crédito - vinculada exclusivamente a receita tributada no mercado interno');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (51, 'Operação com direito a crédito - vinculada exclusivamente a receita não tributada no mercado interno');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (52, 'Operação com direito a crédito - vinculada exclusivamente a receita de exportação');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (53, 'Operação com direito a crédito - vinculada a receitas tributadas e não tributadas no mercado interno');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (54, 'Operação com direito a crédito - vinculada a receitas tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (55, 'Operação com direito a crédito - vinculada a receitas não tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (56, 'Operação com direito a crédito - vinculada a receitas tributadas e não tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (60, 'Crédito presumido - operação de aquisição vinculada exclusivamente a receita tributada no mercado interno');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (61, 'Crédito presumido - operação de aquisição vinculada exclusivamente a receita não tributada no mercado interno');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (62, 'Crédito presumido - operação de aquisição vinculada exclusivamente a receita de exportação');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (63, 'Crédito presumido - operação de aquisição vinculada a receitas tributadas e não tributadas no mercado interno');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (64, 'Crédito presumido - operação de aquisição vinculada a receitas tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (65, 'Crédito presumido - operação de aquisição vinculada a receitas não tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (66, 'Crédito presumido - operação de aquisição vinculada a receitas tributadas e não tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (67, 'Crédito presumido - outras operações');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (70, 'Operação de aquisição sem direito a crédito');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (71, 'Operação de aquisição com isenção');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (72, 'Operação de aquisição com suspensão');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (73, 'Operação de aquisição a alíquota zero');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (74, 'Operação de aquisição sem incidência da contribuição');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (75, 'Operação de aquisição por substituição tributária');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (98, 'Outras operações de entrada');
INSERT INTO CAD_CST_PIS (ID, NOME) VALUES (99, 'Outras operações');

-- Situação tributária da COFINS
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (1, 'Operação tributável com alíquota básica');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (2, 'Operação tributável com alíquota diferenciada');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (3, 'Operação tributável com alíquota por unidade de medida de produto');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (4, 'Operação tributável monofásica - revenda a alíquota zero');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (5, 'Operação tributável por substituição tributária');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (6, 'Operação tributável a alíquota zero');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (7, 'Operação isenta da contribuição');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (8, 'Operação sem incidência da contribuição');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (9, 'Operação com suspensão da contribuição');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (49, 'Outras operações de saída');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (50, 'Operação com direito a crédito - vinculada exclusivamente a receita tributada no mercado interno');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (51, 'Operação com direito a crédito - vinculada exclusivamente a receita não tributada no mercado interno');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (52, 'Operação com direito a crédito - vinculada exclusivamente a receita de exportação');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (53, 'Operação com direito a crédito - vinculada a receitas tributadas e não tributadas no mercado interno');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (54, 'Operação com direito a crédito - vinculada a receitas tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (55, 'Operação com direito a crédito - vinculada a receitas não tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (56, 'Operação com direito a crédito - vinculada a receitas tributadas e não tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (60, 'Crédito presumido - operação de aquisição vinculada exclusivamente a receita tributada no mercado interno');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (61, 'Crédito presumido - operação de aquisição vinculada exclusivamente a receita não tributada no mercado interno');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (62, 'Crédito presumido - operação de aquisição vinculada exclusivamente a receita de exportação');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (63, 'Crédito presumido - operação de aquisição vinculada a receitas tributadas e não tributadas no mercado interno');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (64, 'Crédito presumido - operação de aquisição vinculada a receitas tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (65, 'Crédito presumido - operação de aquisição vinculada a receitas não tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (66, 'Crédito presumido - operação de aquisição vinculada a receitas tributadas e não tributadas no mercado interno e de exportação');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (67, 'Crédito presumido - outras operações');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (70, 'Operação de aquisição sem direito a crédito');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (71, 'Operação de aquisição com isenção');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (72, 'Operação de aquisição com suspensão');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (73, 'Operação de aquisição a alíquota zero');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (74, 'Operação de aquisição sem incidência da contribuição');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (75, 'Operação de aquisição por substituição tributária');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (98, 'Outras operações de entrada');
INSERT INTO CAD_CST_COFINS (ID, NOME) VALUES (99, 'Outras operações');

-- CFOP de compra, venda e devolução usados pelos cadastros (OPERACAO: E entrada, S saída)
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (1102, 'Compra para comercialização', 'E');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (1202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros', 'E');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (1403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (1411, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária', 'E');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (2102, 'Compra para comercialização', 'E');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (2202, 'Devolução de venda de mercadoria adquirida ou recebida de terceiros', 'E');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (2403, 'Compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'E');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (5101, 'Venda de produção do estabelecimento', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (5102, 'Venda de mercadoria adquirida ou recebida de terceiros', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (5202, 'Devolução de compra para comercialização', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (5401, 'Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (5403, 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituto', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (5405, 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituído', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (5411, 'Devolução de compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (5656, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a consumidor ou usuário final', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (5949, 'Outra saída de mercadoria ou prestação de serviço não especificado', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6101, 'Venda de produção do estabelecimento', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6102, 'Venda de mercadoria adquirida ou recebida de terceiros', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6108, 'Venda de mercadoria adquirida ou recebida de terceiros, destinada a não contribuinte', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6202, 'Devolução de compra para comercialização', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6401, 'Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6403, 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituto', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6404, 'Venda de mercadoria sujeita ao regime de substituição tributária, cujo imposto já tenha sido retido anteriormente', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6411, 'Devolução de compra para comercialização em operação com mercadoria sujeita ao regime de substituição tributária', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6656, 'Venda de combustível ou lubrificante adquirido ou recebido de terceiros destinado a consumidor ou usuário final', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO) VALUES (6949, 'Outra saída de mercadoria ou prestação de serviço não especificado', 'S');

COMMIT;
